// One kind of give-away (victory gems, a check-in day, an unlock) with its amount and texts. It is shown in
// the reward popup and granted only when the player takes it there.
#pragma once

#include <string>

#include "game/core/TheEnumManager.hpp"

class ThePlayerData;

class RewardData {
public:
    TheEnumManager::REWARD eReward = TheEnumManager::REWARD::ads_free_gem;
    std::string sprIcon;
    int iValue = 0;  // gems, units of a support, or the most gems a victory pays for the defense left standing
    std::string strContent;

    // What a victory reward weighs of the level just played: the defense left standing (fCurrentDefense /
    // fTotalDefense of the soldier's defense lines) and the total HP of the level's zombies. The caller reads them
    // while the level still stands; the other kinds ignore them.
    struct LevelResult {
        float fDefenseFactor = 0;
        long long iTotalZombieHp = 0;
    };

    // Adds the reward to the live record and saves. A victory reward pays for `level`; the others ignore it.
    void GetReward(const LevelResult& level);
    void GetReward() { GetReward(LevelResult{}); }
    // The same against a given record (no save, no sound).
    void Grant(ThePlayerData& record, const LevelResult& level) const;
    void Grant(ThePlayerData& record) const { Grant(record, LevelResult{}); }

    // The gems of a victory reward for a level that ended so.
    int GetVictoryGem(float defenseFactor, long long totalZombieHp) const;
    // The victory rule itself: the defense left standing pays up to iValue, the zombies' total health
    // one gem per 50 HP, half as much beyond 50,000 HP.
    static int VictoryGem(float defenseFactor, long long totalZombieHp, int iValue);

    static bool IsUnlockKind(TheEnumManager::REWARD kind);
};
