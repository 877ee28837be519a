// The calls the arsenal makes into the presentation layer (sound, the sprites of the thrown items). Each is a slot
// the scene builder fills from the live managers; an empty slot does nothing, so the arsenal runs alone in tests
// and tools, and a test can fill a slot with a spy.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/services/TheEnumManager.hpp"

struct ArsenalHooks {
    // A sound effect by its name ("sfx_reload", "ui_cannot").
    static inline std::function<void(std::string_view sound)> playSound;
    // The shot sound of a gun kind.
    static inline std::function<void(TheEnumManager::WEAPON weapon)> playGunSound;
    // The sprite (resource path) of a support as the soldier's hand holds it before the throw.
    static inline std::function<std::string(TheEnumManager::SUPPORT support)> spriteOfSupport;
    // True while a tutorial step waits for its own touch: the keyboard shortcuts then do nothing.
    static inline std::function<bool()> tutorialConducting;
    // Whether the pause popup is open, and closing it (the Escape key toggles it).
    static inline std::function<bool()> pausePopupShowing;
    static inline std::function<void()> hidePausePopup;

    static void PlaySound(std::string_view sound) {
        if (playSound) playSound(sound);
    }
    static void PlayGunSound(TheEnumManager::WEAPON weapon) {
        if (playGunSound) playGunSound(weapon);
    }
    static void Clear() {
        playSound = {};
        playGunSound = {};
        spriteOfSupport = {};
        tutorialConducting = {};
        pausePopupShowing = {};
        hidePausePopup = {};
    }
};
