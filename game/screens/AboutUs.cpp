/*
 * Runs the about popup. Awake ties the buttons to SetButton, which tells them apart by pointer,
 * and Start fills the logo and the contact text once from the data manager's game information.
 */
#include "game/screens/AboutUs.hpp"

#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/LabelText.hpp"
#include "game/screens/Note.hpp"
#include "game/services/TheUiManager.hpp"

void AboutUs::Awake() {
    // Buttons the scene left unset are skipped. `b` is captured by value because the loop variable
    // is gone when the click arrives.
    for (engine::Button* b : {buBack, buResetGame, buMoregame})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void AboutUs::Start() {
    const InfoGame* info = TheDataManager::Instance() ? TheDataManager::Instance()->GAME_INFO() : nullptr;
    // Without the information, the logo and text set in the scene stay as they are.
    if (!info) return;
    if (imaLogo && !info->sprLogoPNG.empty()) {
        // The picture keeps the one the scene gave when the information names one that is missing.
        if (const engine::Sprite* logo = engine::LoadSprite(info->sprLogoPNG)) imaLogo->sprite = logo;
    }
    label_text::Set(txtContent, "Add: " + info->strAddress + "\n Email: " + info->strEmailReport);
}

void AboutUs::SetButton(engine::Button* button) {
    if (button == buBack) {
        Services().PlaySound("ui_click_back");
        Services().HidePopup(TheUiManager::POP_UP::about_us);
    } else if (button == buResetGame) {
        Services().PlaySound("ui_click_next");
        // Nothing is reset by this tap; it only opens the note popup and selects the "reset_game"
        // note.
        Services().ShowPopup(TheUiManager::POP_UP::note);
        Services().SetNote("reset_game");
    } else if (button == buMoregame) {
        Services().PlaySound("ui_click_next");
        // Looked up again at the tap, so the link does not depend on what Start found.
        const InfoGame* info = TheDataManager::Instance() ? TheDataManager::Instance()->GAME_INFO() : nullptr;
        if (info) Services().OpenLink(info->strLinkMoreGame);
    }
}
