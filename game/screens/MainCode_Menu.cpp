#include "game/screens/MainCode_Menu.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/GameServices.hpp"
#include "game/services/TheUiManager.hpp"

void MainCode_Menu::Start() {
    if (buPlay) buPlay->onClick.AddListener([this] { SetButton(buPlay); });
    Services().PlayMusic("shop");
    if (TheUiManager* ui = TheUiManager::Instance()) ui->SetCameraForPopupCanvas(engine::Camera::main());
    if (objLogoGame) objLogoGame->SetActive(false);
}

void MainCode_Menu::Update() {
    if (fCountTime >= fTimeToloading) return;
    fCountTime += engine::Time::deltaTime();
    if (imaLoadingRender) imaLoadingRender->fillAmount = fCountTime / fTimeToloading;
    if (fCountTime >= fTimeToloading) {
        if (objLoadingPopup) objLoadingPopup->SetActive(false);
        if (objLogoGame) objLogoGame->SetActive(true);
    }
}

void MainCode_Menu::SetButton(engine::Button* button) {
    if (button != buPlay) return;
    Services().PlaySound("ui_click_next");
    Services().LoadScene(TheUiManager::SCENE::LevelSelection);
}
