// One kind of give-away (victory gems, a check-in day, an unlock) with its amount and texts. It is shown in
// the reward popup and granted only when the player takes it there.
#pragma once

#include <string>

#include "game/services/TheEnumManager.hpp"

class ThePlayerData;

class RewardData {
public:
    TheEnumManager::REWARD eReward = TheEnumManager::REWARD::ads_free_gem;
    std::string sprIcon;
    int iValue = 0;  // gems, units of a support, or the most gems a victory pays for the defense left standing
    std::string strContent;

    // Adds the reward to the live record and saves.
    void GetReward();
    // The same against a given record (no save, no sound).
    void Grant(ThePlayerData& record) const;

    // The gems of a victory reward for the level just played.
    int GetVictoryGem() const;
    // The victory rule itself: the defense left standing pays up to iValue, the zombies' total health
    // one gem per 50 HP, half as much beyond 50,000 HP.
    static int VictoryGem(float defenseFactor, long long totalZombieHp, int iValue);

    static bool IsUnlockKind(TheEnumManager::REWARD kind);
};
