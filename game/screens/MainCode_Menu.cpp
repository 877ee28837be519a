#include "game/screens/MainCode_Menu.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/GameServices.hpp"
#include "game/services/TheUiManager.hpp"

void MainCode_Menu::Start() {
    for (engine::Button* b : {buPlay, buQuitYes, buQuitNo})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
    if (objAskQuit) objAskQuit->SetActive(false);
    Services().PlayMusic("shop");
    if (TheUiManager* ui = TheUiManager::Instance()) ui->SetCameraForPopupCanvas(engine::Camera::main());
    if (objLogoGame) objLogoGame->SetActive(false);
}

void MainCode_Menu::Update() {
    HandleKeys();
    if (fCountTime >= fTimeToloading) return;
    fCountTime += engine::Time::deltaTime();
    if (imaLoadingRender) imaLoadingRender->fillAmount = fCountTime / fTimeToloading;
    if (fCountTime >= fTimeToloading) {
        if (objLoadingPopup) objLoadingPopup->SetActive(false);
        if (objLogoGame) objLogoGame->SetActive(true);
    }
}

void MainCode_Menu::SetButton(engine::Button* button) {
    if (!button) return;
    if (button == buPlay) {
        Services().PlaySound("ui_click_next");
        Services().LoadScene(TheUiManager::SCENE::LevelSelection);
    } else if (button == buQuitYes) {
        Services().PlaySound("ui_click_next");
        engine::Platform::Quit();
    } else if (button == buQuitNo) {
        Services().PlaySound("ui_click_back");
        if (objAskQuit) objAskQuit->SetActive(false);
    }
}

bool MainCode_Menu::IsAskingQuit() const {
    return objAskQuit && objAskQuit->activeSelf();
}

// Escape asks before quitting, and a second Escape takes the question back (the way back, as everywhere);
// Return answers yes. A popup over the menu (the settings) takes the key itself, and the press that closed it
// is used up. Nothing while a tutorial step waits for its touch.
void MainCode_Menu::HandleKeys() {
    using engine::Input;
    using engine::Key;
    if (Services().IsConducting() || Services().IsAnyPopupShowing() || Services().IsBackKeyTaken()) return;
    if (IsAskingQuit()) {
        if (Input::GetKeyDown(Key::Escape))
            SetButton(buQuitNo);
        else if (Input::GetKeyDown(Key::Return))
            SetButton(buQuitYes);
        return;
    }
    if (Input::GetKeyDown(Key::Escape) && objAskQuit) {
        Services().PlaySound("ui_click_next");
        objAskQuit->SetActive(true);
    }
}
