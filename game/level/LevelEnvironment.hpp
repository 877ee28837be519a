// What level play needs from the subsystems around it: the live player record, the upgrades and supports of
// the catalogue, popups, sounds and music, the tutorial gate. Each is one slot here, filled by the subsystem
// that provides it (or by a test). An empty slot goes to the live manager (data, popups, sound, music); with no
// manager either, the answer is the neutral one (level 1 on easy, no upgrade equipped, no popup showing, no
// sound), so the level runs alone in tests and benchmarks.
//
// Keeping every outward call behind one header also keeps the order of the calls the level makes in the
// level's own code, where it can be read and tested, rather than spread over the callees.
#pragma once

#include <functional>
#include <string_view>

#include "game/services/TheEnumManager.hpp"
#include "game/services/TheUiManager.hpp"

class ThePlayerData;

struct LevelEnvironment {
    // The numbers of one support with its upgrades in force.
    struct SupportNumbers {
        float fRange = 0;
        int iDamage = 0;
        float fTime = 0;
    };

    static inline std::function<ThePlayerData*()> record;
    static inline std::function<bool(TheEnumManager::KIND_OF_UPGRADE)> upgradeEquipped;
    static inline std::function<SupportNumbers(TheEnumManager::SUPPORT)> support;
    static inline std::function<void(TheUiManager::POP_UP, float delay)> showPopup;
    static inline std::function<bool()> isShowingPopup;
    static inline std::function<void(std::string_view)> playSound;
    // The zombie voices the sound manager picks among several clips: a growl, an attack, a death burst.
    enum class ZombieSound { Gruzz, Attack, Explosion };
    static inline std::function<void(ZombieSound)> zombieSound;
    static inline std::function<void(std::string_view)> playMusic;  // stops what plays, then starts this track
    static inline std::function<void()> stopMusic;
    // Answers false while a tutorial step waits for a touch elsewhere; empty = no tutorial = true.
    static inline std::function<bool()> tutorialAllowsInput;
    static inline std::function<void()> saveRecord;
    static inline std::function<bool()> debugMode;

    // The reading side, with the neutral answers.
    static ThePlayerData* Record();
    static int CurrentLevelNumber();  // iCurrentLevel + 1, or 1 without a record
    static TheEnumManager::DIFFICUFT Difficulty();
    static bool IsUpgradeEquipped(TheEnumManager::KIND_OF_UPGRADE kind);
    static SupportNumbers Support(TheEnumManager::SUPPORT s);
    static bool IsShowingPopup();
    static void ShowPopup(TheUiManager::POP_UP p, float delay);
    static void PlaySound(std::string_view s);
    static void PlayZombieSound(ZombieSound s);
    static void PlayMusic(std::string_view track);
    static void StopMusic();
    static bool IsCheckRightInput() { return !tutorialAllowsInput || tutorialAllowsInput(); }
    static void SaveRecord();
    static bool IsDebugMode();

    // Empties every slot (tests, between cases).
    static void Reset();
};
