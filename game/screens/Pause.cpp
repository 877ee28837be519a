#include "game/screens/Pause.hpp"

#include "engine/ui/Button.hpp"
#include "game/services/MusicManager.hpp"
#include "game/services/TheSoundManager.hpp"
#include "game/services/TheUiManager.hpp"

void Pause::Awake() {
    for (engine::Button* b : {buBack, buReplay, buLevelSelection})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Pause::OnEnable() {
    if (MusicManager* music = MusicManager::Instance()) music->Pause();
}

void Pause::SetButton(engine::Button* button) {
    using SOUND = TheSoundManager::SOUND;
    using POP_UP = TheUiManager::POP_UP;
    TheUiManager* ui = TheUiManager::Instance();
    MusicManager* music = MusicManager::Instance();
    if (button == buBack) {
        TheSoundManager::PlaySound(SOUND::ui_click_back);
        if (music) music->Continue();
        if (ui) ui->HidePopup(POP_UP::pause);
    } else if (button == buReplay) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (ui) ui->LoadScene(TheUiManager::SCENE::Gameplay);
    } else if (button == buLevelSelection) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (music) music->PlayHard2("shop");
        if (ui) {
            ui->LoadScene(TheUiManager::SCENE::LevelSelection);
            ui->HidePopup(POP_UP::pause);
        }
    }
}
