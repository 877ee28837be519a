/*
 * Pauses the music whenever the popup is enabled and sends all three buttons through SetButton,
 * which decides what becomes of the music and the scene. Only going back to the level continues
 * the paused music.
 */
#include "game/screens/Pause.hpp"

#include "engine/ui/Button.hpp"
#include "game/core/GameServices.hpp"
#include "game/services/MusicManager.hpp"
#include "game/services/TheUiManager.hpp"

void Pause::Awake() {
    for (engine::Button* b : {buBack, buReplay, buLevelSelection})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Pause::OnEnable() {
    if (MusicManager* music = MusicManager::Instance()) music->Pause();
}

void Pause::SetButton(engine::Button* button) {
    using POP_UP = TheUiManager::POP_UP;
    MusicManager* music = MusicManager::Instance();
    if (button == buBack) {
        Services().PlaySound("ui_click_back");
        if (music) music->Continue();
        Services().HidePopup(POP_UP::pause);
    } else if (button == buReplay) {
        Services().PlaySound("ui_click_next");
        Services().LoadScene(TheUiManager::SCENE::Gameplay);
    } else if (button == buLevelSelection) {
        Services().PlaySound("ui_click_next");
        // The level map gets its own music here, so the paused track is not continued on this
        // path.
        Services().PlayMusic("shop");
        Services().LoadScene(TheUiManager::SCENE::LevelSelection);
        Services().HidePopup(POP_UP::pause);
    }
}
