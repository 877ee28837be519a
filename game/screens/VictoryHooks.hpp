// What the end-of-level popups ask of the managers above them: popups, scenes, music, sounds, links, the note
// popup and the tutorial gate. Each is a slot filled where the managers are wired together (the scene
// builders); an empty slot does nothing (the tutorial gate then lets every touch through), so the popups run
// alone in tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/services/TheUiManager.hpp"

struct VictoryHooks {
    static inline std::function<void(std::string_view sound)> playSound;
    static inline std::function<void()> stopMusic;
    static inline std::function<void(std::string_view track)> playMusic;  // the popups' "hard" start of a track
    static inline std::function<void(TheUiManager::POP_UP popup)> showPopup;
    static inline std::function<void(TheUiManager::POP_UP popup)> hidePopup;
    static inline std::function<void(std::string_view scene)> loadScene;
    static inline std::function<void(const std::string& url)> openLink;
    static inline std::function<void(std::string_view note)> setNote;  // fills the note popup once it shows
    static inline std::function<bool()> tutorialAllowsInput;

    static void PlaySound(std::string_view s) {
        if (playSound) playSound(s);
    }
    static void PlayMusic(std::string_view track) {
        if (stopMusic) stopMusic();
        if (playMusic) playMusic(track);
    }
    static void ShowPopup(TheUiManager::POP_UP p) {
        if (showPopup) showPopup(p);
    }
    static void HidePopup(TheUiManager::POP_UP p) {
        if (hidePopup) hidePopup(p);
    }
    static void LoadScene(std::string_view scene) {
        if (loadScene) loadScene(scene);
    }
    static bool TutorialAllowsInput() { return !tutorialAllowsInput || tutorialAllowsInput(); }
    static void Clear() {
        playSound = {};
        stopMusic = {};
        playMusic = {};
        showPopup = {};
        hidePopup = {};
        loadScene = {};
        openLink = {};
        setNote = {};
        tutorialAllowsInput = {};
    }
};
