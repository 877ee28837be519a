// The calls this subsystem makes into subsystems built on top of it (scenes, sound, popups, tutorial, the
// credential store). Each is a slot that the callee's subsystem fills when its manager wakes and empties
// when it goes; an empty slot does nothing, so the data layer runs alone in tests and tools.
//
// Who fills what:
//   loadMenuScene     TheUiManager           ResetGame ends with LoadScene(Menu)
//   playSound         TheSoundManager        "ui_purchase" when a reward is taken
//   showReward        TheUiManager + VictoryReward: ShowPopup(reward), then VictoryReward.SetReward(reward)
//   destroyTutorial   TheTutorialManager     ResetGame destroys a running tutorial's object
//   deleteToken       ApiManager             ResetGame deletes the "Token" credential
//   defenseFactor     Soldier / DefenseSystems: fCurrentDefense / fTotalDefense of the level just played
//   levelTotalZombieHp TheLevel              GetTotalZombieHPInThisLevel() of the level just played
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

class RewardData;

struct DataHooks {
    static inline std::function<void()> loadMenuScene;
    static inline std::function<void(std::string_view sound)> playSound;
    static inline std::function<void(RewardData& reward)> showReward;
    static inline std::function<void()> destroyTutorial;
    static inline std::function<void()> deleteToken;
    static inline std::function<float()> defenseFactor;
    static inline std::function<long long()> levelTotalZombieHp;

    // Calls a slot if it is filled.
    template <class F, class... Args>
    static auto Call(const F& slot, Args&&... args) {
        using R = decltype(slot(std::forward<Args>(args)...));
        if constexpr (std::is_void_v<R>) {
            if (slot) slot(std::forward<Args>(args)...);
        } else {
            return slot ? slot(std::forward<Args>(args)...) : R{};
        }
    }

    // Empties every slot (tests, and a subsystem shutting down as a whole).
    static void Clear() {
        loadMenuScene = {};
        playSound = {};
        showReward = {};
        destroyTutorial = {};
        deleteToken = {};
        defenseFactor = {};
        levelTotalZombieHp = {};
    }
};
