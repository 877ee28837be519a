// HP, speed and damage of the catalogue records, from level, wave, difficulty and upgrades.
#include <gtest/gtest.h>

#include "game/level/ZombieData.hpp"

namespace {

using D = TheEnumManager::DIFFICUFT;

// Checks the HP, speed and damage arithmetic on ZombieData records built in memory. Record fills
// in the base values, the tests pass difficulty and upgrades to the getters, and the results are
// compared with numbers worked out by hand. GetHp also writes into the record it is called on, so
// a record used twice carries the pair from the latest call.
ZombieData Record(int hp, float speed = 1.0f, bool boss = false, bool flying = false) {
    ZombieData z;
    z.iHpBase = hp;
    z.fSpeed = speed;
    z.bIsBoss = boss;
    z.bIsFlying = flying;
    z.fDamage = 10;
    return z;
}

// HP is wave times a step, plus level times 8, plus base times a factor. Easy has factor 1, so
// base 10 at level 1, wave 0 gives 0 + 8 + 10 = 18.
TEST(ZombieNumbers, HpFromLevelWaveAndDifficulty) {
    struct Case {
        int base, level, wave;
        D difficulty;
        int hp;
    } cases[] = {
        {10, 3, 0, D::normal, 39},                                     // 0 + 24 + 15
        {10, 3, 2, D::normal, 45},                                     // 6 + 24 + 15
        {10, 3, 0, D::nightmare, 44},                                  // 0 + 24 + 20
        {10, 1, 0, D::easy, 18},      {12, 45, 9, D::nightmare, 429},  // 45 + 360 + 24
        {7, 2, 1, D::normal, 29},                                      // 3 + 16 + 10.5 = 29.5, truncated
    };
    for (const Case& c : cases) {
        ZombieData z = Record(c.base);
        EXPECT_EQ(z.GetHp(c.level, c.wave, c.difficulty), c.hp) << c.base << " L" << c.level << " w" << c.wave;
    }
}

// The pair is the step per wave and the factor on the base HP. The second call must replace both
// values, not add to them.
TEST(ZombieNumbers, HpWritesTheDifficultyPairIntoTheRecord) {
    ZombieData z = Record(10);
    z.GetHp(1, 0, D::nightmare);
    EXPECT_EQ(z.fBienThien, 5.0f);
    EXPECT_EQ(z.fDistanceBaseHp, 2.0f);
    z.GetHp(1, 0, D::normal);
    EXPECT_EQ(z.fBienThien, 3.0f);
    EXPECT_EQ(z.fDistanceBaseHp, 1.5f);
}

// Level and wave drop out for a boss. The odd base shows the truncation: 301 * 1.5 = 451.5 becomes
// 451.
TEST(ZombieNumbers, BossHpDependsOnDifficultyOnly) {
    ZombieData boss = Record(301, 1.0f, true);
    for (int level : {1, 20, 45})
        for (int wave : {0, 5}) {
            EXPECT_EQ(boss.GetHp(level, wave, D::easy), 301);
            EXPECT_EQ(boss.GetHp(level, wave, D::normal), 451);
            EXPECT_EQ(boss.GetHp(level, wave, D::nightmare), 602);
        }
}

TEST(ZombieNumbers, SpeedFromDifficultyAndUpgrades) {
    using U = ZombieData::Upgrades;
    struct Case {
        bool flying = false;
        D difficulty = D::easy;
        U upgrades;
        float speed = 0;
    } cases[] = {
        {false, D::easy, {}, 0.9f},
        {false, D::normal, {}, 1.05f},
        {false, D::nightmare, {}, 1.1f},
        {false, D::normal, {true, true, false, false}, 1.05f * 0.9f * 0.8f},
        {false, D::normal, {false, false, true, false}, 1.05f},  // the air-force upgrade leaves walkers alone
        {true, D::normal, {false, false, true, false}, 1.05f * 0.8f},
        {true, D::normal, {false, true, false, false}, 1.05f},  // and the infantry one flyers
    };
    for (const Case& c : cases) {
        ZombieData z = Record(10, 1.0f, false, c.flying);
        EXPECT_FLOAT_EQ(z.GetSpeed(c.difficulty, c.upgrades), c.speed);
    }
    // The product as a plain literal, independent of the table's own multiplication.
    EXPECT_NEAR(Record(10).GetSpeed(D::normal, {true, true, false, false}), 0.756f, 1e-6f);
}

TEST(ZombieNumbers, DamageUpgrade) {
    ZombieData z = Record(10);
    EXPECT_FLOAT_EQ(z.GetDamage(ZombieData::Upgrades{}), 10.0f);
    EXPECT_FLOAT_EQ(z.GetDamage(ZombieData::Upgrades{false, false, false, true}), 8.0f);
}

}  // namespace
