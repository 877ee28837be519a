#include "game/screens/AboutUs.hpp"

#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/LabelText.hpp"
#include "game/screens/Note.hpp"
#include "game/services/TheSoundManager.hpp"
#include "game/services/TheUiManager.hpp"

void AboutUs::Awake() {
    for (engine::Button* b : {buBack, buResetGame, buMoregame})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void AboutUs::Start() {
    const InfoGame* info = TheDataManager::Instance() ? TheDataManager::Instance()->GAME_INFO() : nullptr;
    if (!info) return;
    if (imaLogo && !info->sprLogoPNG.empty()) {
        // The picture keeps the one the scene gave when the information names one that is missing.
        if (const engine::Sprite* logo = engine::LoadSprite(info->sprLogoPNG)) imaLogo->sprite = logo;
    }
    label_text::Set(txtContent, "Add: " + info->strAddress + "\n Email: " + info->strEmailReport);
}

void AboutUs::SetButton(engine::Button* button) {
    using SOUND = TheSoundManager::SOUND;
    TheUiManager* ui = TheUiManager::Instance();
    if (button == buBack) {
        TheSoundManager::PlaySound(SOUND::ui_click_back);
        if (ui) ui->HidePopup(TheUiManager::POP_UP::about_us);
    } else if (button == buResetGame) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (ui) ui->ShowPopup(TheUiManager::POP_UP::note);
        Note::SetNote("reset_game");
    } else if (button == buMoregame) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        const InfoGame* info = TheDataManager::Instance() ? TheDataManager::Instance()->GAME_INFO() : nullptr;
        if (ui && info) ui->LoadLink(info->strLinkMoreGame);
    }
}
