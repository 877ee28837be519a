// What a hit shows on the zombie it strikes: the small HP bar only once hurt, the damage numbers that add up
// within a moment, the flash and flinch, and the shake of a boss's end.
#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/level/EffectCamera.hpp"
#include "game/level/HitFlash.hpp"
#include "game/level/LevelStats.hpp"
#include "game/level/TextValue.hpp"
#include "game/level/ZombiesTestSupport.hpp"

namespace {

using POOL = TheEnumManager::POOLING_OBJECT;
using ZOMBIE = TheEnumManager::ZOMBIE;

class HitFeedback : public zombies_testing::ZombiesTest {
protected:
    void SetUp() override {
        ZombiesTest::SetUp();
        StartWith(ZOMBIE::zombie_1);
    }
    // The number rising over a zombie now (a pooled number it last used may float over another one since).
    static std::string Shown(const Zombie& z) {
        engine::GameObject* n = z.HEALTH->_textBlood.get();
        const TextValue* tv = n ? n->GetComponent<TextValue>() : nullptr;
        return tv && n->activeInHierarchy() && tv->owner == z.HEALTH.get() ? tv->text : std::string("(none)");
    }
};

TEST_F(HitFeedback, TheSmallHpBarShowsOnceHurtAndStaysWhileTheZombieLives) {
    Zombie* z = Spawn(ZOMBIE::zombie_1, {5, -1});
    ASSERT_NE(z, nullptr);
    ASSERT_NE(z->_objHpBar, nullptr);
    Step();
    EXPECT_FALSE(z->_objHpBar->activeSelf()) << "a whole horde of full bars is a carpet";
    z->HEALTH->ReduceHp(1);
    EXPECT_TRUE(z->_objHpBar->activeSelf());
    StepSeconds(3);
    EXPECT_TRUE(z->_objHpBar->activeSelf());
    // Taken again from the pool, it starts without one.
    z->HEALTH->ReduceHp(1e6f);
    Step();
    Zombie* again = Spawn(ZOMBIE::zombie_1, {5, 1});
    ASSERT_NE(again, nullptr);
    Step();
    EXPECT_FALSE(again->_objHpBar->activeSelf());
}

// Hits on one zombie within the add-up window grow its one number; a pause longer than the window, or another
// zombie, starts a number of its own.
TEST_F(HitFeedback, HitsInQuickSuccessionAddIntoOneRisingNumber) {
    Zombie* a = Spawn(ZOMBIE::zombie_1, {4, -1});
    Zombie* b = Spawn(ZOMBIE::zombie_1, {6, 1});
    ASSERT_TRUE(a && b);
    a->HEALTH->iHP = b->HEALTH->iHP = 1e6f;
    struct Hit {
        Zombie* on;
        float after;  // seconds since the previous hit
        int damage;
        const char* a;  // what shows over each afterwards
        const char* b;
    };
    const Hit hits[] = {
        {a, 0, 10, "-10", "(none)"}, {a, 0.1f, 15, "-25", "(none)"}, {b, 0.1f, 7, "-25", "-7"},
        {a, 0.2f, 5, "-30", "-7"},   {a, 0.7f, 4, "-4", "(none)"},  // past the window: a new number; b's faded
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.a);
        StepSeconds(h.after);
        h.on->HEALTH->ReduceHp(static_cast<float>(h.damage));
        EXPECT_EQ(Shown(*a), h.a);
        EXPECT_EQ(Shown(*b), h.b);
    }
    // Each zombie's column is one number at a time.
    EXPECT_EQ(InUse(POOL::text_blood), 2) << "a's new number and the old one fading";
    // A stream keeps it over its zombie: it never climbs away.
    for (int i = 0; i < 120; ++i) {
        a->HEALTH->ReduceHp(1);
        Step();
    }
    const float above = a->HEALTH->_textBlood->transform().position().y - a->_tranOfCenter->position().y;
    EXPECT_LE(above, 0.5f + 1.2f / 60 + 1e-4f) << "half a unit, and one frame's rise since the last hit";
    EXPECT_EQ(Shown(*a), "-124");
}

TEST_F(HitFeedback, AHitFlashesAndFlinchesTheZombieThenPutsItBackExactly) {
    Zombie* z = Spawn(ZOMBIE::zombie_1, {5, -1});
    ASSERT_NE(z, nullptr);
    HitFlash* flash = z->_hitFlash;
    ASSERT_NE(flash, nullptr);
    ASSERT_FALSE(flash->parts.empty());
    ASSERT_NE(flash->body, nullptr);
    engine::SpriteRenderer* part = flash->parts.front();
    part->color = {0.7f, 0.9f, 1.0f, 1.0f};  // a tint some other effect gave it
    const engine::Color before = part->color;
    Step();
    z->HEALTH->ReduceHp(1);
    Step();
    EXPECT_TRUE(flash->IsFlashing());
    EXPECT_LT(part->color.g, before.g) << "flashed";
    EXPECT_GT(flash->body->localPosition().x, 0.0f) << "pushed back, away from the wall";
    StepSeconds(HitFlash::kSeconds + 0.05f);
    EXPECT_FALSE(flash->IsFlashing());
    EXPECT_EQ(part->color.r, before.r);
    EXPECT_EQ(part->color.g, before.g);
    EXPECT_EQ(part->color.b, before.b);
    EXPECT_EQ(flash->body->localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(flash->body->localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(HitFeedback, ABossEndShakesTheCamera) {
    Zombie* boss = SpawnBoss(ZOMBIE::boss_frog, {6, -2});
    ASSERT_NE(boss, nullptr);
    boss->gameObject().SetActive(true);
    EffectCamera* cam = EffectCamera::Instance();
    ASSERT_NE(cam, nullptr);
    Step();
    ASSERT_FALSE(cam->bAllowshaking);
    boss->HEALTH->ReduceHp(1e9f);
    bool shook = false;
    for (int i = 0; i < 5 * 60 && !shook; ++i) {
        Step();
        shook = cam->bAllowshaking;
    }
    EXPECT_TRUE(shook);
}

// The victory popup's line: zombies killed, shots that struck at least one zombie over shots fired (an impact
// counted once however many it struck), and the time the level was being played.
TEST_F(HitFeedback, TheResultsLineCountsKillsAccuracyAndPlayingTime) {
    LevelStats* stats = LevelStats::Instance();
    ASSERT_NE(stats, nullptr);
    Zombie* a = Spawn(ZOMBIE::zombie_1, {4, -1});
    Zombie* b = Spawn(ZOMBIE::zombie_1, {4.2f, -1});
    ASSERT_TRUE(a && b);
    const float startedAt = stats->fSecondsPlayed;
    for (int i = 0; i < 4; ++i)
        TheEventManager::Weapon_OnWeaponShot(nullptr);
    const engine::Vector2 at = a->CenterPosition();
    TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::colt_python, at, 1.0f, 1);  // both
    TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::colt_python, {-20, 20}, 0.5f, 1);
    EXPECT_EQ(stats->iShotsFired, 4);
    EXPECT_EQ(stats->iShotsHit, 1) << "one impact, however many zombies it struck";
    EXPECT_EQ(stats->AccuracyPercent(), 25);
    const int killed = stats->iZombiesKilled;
    a->HEALTH->ReduceHp(1e6f);
    StepSeconds(1.0f);
    EXPECT_EQ(stats->iZombiesKilled, killed + 1);
    // Time stands still with the game: a popup's pause or the freeze key.
    MainCode_Gameplay::Instance()->eGameStatus = MainCode_Gameplay::GAME_STATUS::pause;
    StepSeconds(1.0f);
    MainCode_Gameplay::Instance()->eGameStatus = MainCode_Gameplay::GAME_STATUS::playing;
    EXPECT_NEAR(stats->fSecondsPlayed - startedAt, 1.0f, 0.05f);

    struct Case {
        int killed, fired, hit;
        float seconds;
        const char* line;
    };
    const Case cases[] = {
        {23, 100, 87, 125.5f, "23 zombies  \u00b7  87% accuracy  \u00b7  2:05"},
        {1, 0, 0, 9, "1 zombie  \u00b7  0% accuracy  \u00b7  0:09"},             // nothing fired
        {40, 10, 12, 3600, "40 zombies  \u00b7  100% accuracy  \u00b7  60:00"},  // never above 100 %
    };
    for (const Case& c : cases) {
        stats->iZombiesKilled = c.killed;
        stats->iShotsFired = c.fired;
        stats->iShotsHit = c.hit;
        stats->fSecondsPlayed = c.seconds;
        EXPECT_EQ(stats->ResultsLine(), c.line);
    }
}

}  // namespace
