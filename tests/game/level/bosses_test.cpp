// Bosses: their stops, the volley at each stop (how many shots, how far apart), the freeze that cuts a volley
// short, and their shots: the straight shell, the arcing boulder (which lands at 95 % of its arc) and the
// reusable arcing shot.
#include <gtest/gtest.h>

#include "engine/render/Animator.hpp"
#include "game/level/BulletBoss_Frog.hpp"
#include "game/level/BulletBoss_Soldier.hpp"
#include "game/level/ZombieBoss.hpp"
#include "game/level/ZombieBullet_Bezier.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombiesTestSupport.hpp"

namespace {

using POOL = TheEnumManager::POOLING_OBJECT;
using ZOMBIE = TheEnumManager::ZOMBIE;
using BossStatus = ZombieBoss::Status;

class Bosses : public zombies_testing::ZombiesTest {
protected:
    // A boss of `kind` whose bullets are counted instead of flown; it reaches its first stop on the next frame.
    ZombieBoss* CountingBoss(ZOMBIE kind) {
        StartWith(ZOMBIE::zombie_1);
        auto* boss = dynamic_cast<ZombieBoss*>(SpawnBoss(kind, {9, -2}));
        EXPECT_NE(boss, nullptr) << "a boss kind's template carries the boss behaviour";
        if (!boss) return nullptr;
        EXPECT_TRUE(boss->prefabBossBullet.build) << "every boss has its bullet";
        boss->prefabBossBullet = {"counted", [this](engine::World& w) {
                                      shotTimes.push_back(engine::Time::time());
                                      return w.CreateObject("counted shot");
                                  }};
        boss->vTargetPos = boss->transform().position();
        return boss;
    }
    std::vector<double> shotTimes;
};

// The killing blow starts the die clip (1.2 s, one-shot) and it plays through, also for a boss frozen at that
// blow; the boss holds the clip's last pose until it goes 3 s after the blow.
TEST_F(Bosses, ADyingBossPlaysItsDieClipThroughItsThreeSeconds) {
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen at the blow" : "walking at the blow");
        StartWith(ZOMBIE::zombie_1);
        // The frame's animate step, as the drawing installs it.
        world->hooks().animate = [] { engine::Animator::UpdateAll(engine::Time::deltaTime()); };
        auto* boss = dynamic_cast<ZombieBoss*>(SpawnBoss(ZOMBIE::boss_mug, {9, -2}));
        ASSERT_NE(boss, nullptr);
        engine::Animator* anim = boss->m_animator;
        ASSERT_NE(anim, nullptr);
        Step();
        if (frozen) {
            boss->StartRoutine(boss->IeGetFreeze(10.0f));
            Step();
            ASSERT_EQ(anim->speed, 0.0f);
        }
        boss->HEALTH->ReduceHp(1e9f);
        ASSERT_FALSE(boss->ALIVE);
        EXPECT_EQ(anim->currentState(), "die");
        EXPECT_NEAR(anim->normalizedTime(), 0.0f, 1e-4f);
        EXPECT_EQ(anim->speed, 1.0f);
        StepSeconds(0.6f);
        EXPECT_EQ(anim->currentState(), "die");
        EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.03f) << "half of the 1.2 s clip after 0.6 s";
        EXPECT_FALSE(anim->finished());
        StepSeconds(1.0f);
        EXPECT_TRUE(anim->finished()) << "fallen and faded before the explosion";
        EXPECT_TRUE(boss->gameObject().activeSelf());
        StepSeconds(1.5f);
        EXPECT_FALSE(boss->gameObject().activeSelf()) << "gone 3 s after the blow";
    }
}

TEST_F(Bosses, EachBossFiresItsOwnVolleyAtEachStop) {
    struct Case {
        ZOMBIE kind;
        int shots;
        const char* sound;
    } cases[] = {
        {ZOMBIE::boss_mug, 2, "sfx_zom_bullet_explosion"},
        {ZOMBIE::boss_soldier, 5, "sfx_boss_shot_fire"},
        {ZOMBIE::boss_frog, 7, "sfx_boss_shot_stone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TheEnumManager::ToName(c.kind));
        shotTimes.clear();
        sounds.clear();
        ZombieBoss* boss = CountingBoss(c.kind);
        ASSERT_NE(boss, nullptr);
        Step();
        ASSERT_EQ(boss->ebossStatus, BossStatus::idie) << "its stop reached, it stands";
        EXPECT_EQ(boss->playingState(), boss->aniIdie);
        const double stop = engine::Time::time();
        const engine::Vector3 next = boss->vTargetPos;
        EXPECT_GE(next.x, 3.0f);
        EXPECT_LE(next.x, 8.0f);
        EXPECT_GE(next.y, -4.0f);
        EXPECT_LE(next.y, 0.0f);

        StepSeconds(2.05f);
        EXPECT_EQ(boss->ebossStatus, BossStatus::attack);
        EXPECT_EQ(boss->playingState(), boss->aniAttack);
        EXPECT_EQ(Count(c.sound), 1);
        EXPECT_GE(boss->_targetposofbullet.x, -8.0f);
        EXPECT_LE(boss->_targetposofbullet.x, -5.0f);
        StepSeconds(1.5f);
        ASSERT_EQ(static_cast<int>(shotTimes.size()), c.shots);
        // 2 s standing, 0.3 s aiming, then 0.1 s between shots (within a frame).
        EXPECT_NEAR(shotTimes.front() - stop, 2.3, 0.034);
        for (size_t i = 1; i < shotTimes.size(); ++i)
            EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], 0.1, 0.034);
        // 0.5 s after the last shot it stands again, and 2 s later it walks on, to the stop drawn on arrival.
        StepSeconds(static_cast<float>(shotTimes.back() + 0.55 - engine::Time::time()));
        EXPECT_EQ(boss->playingState(), boss->aniIdie);
        StepSeconds(2.05f);
        EXPECT_EQ(boss->ebossStatus, BossStatus::walk);
        EXPECT_EQ(boss->playingState(), boss->aniWalk);
        EXPECT_EQ(boss->vTargetPos, next);
        EXPECT_EQ(boss->eStatus, TheEnumManager::ZOMBIE_STATUS::moving) << "a boss never turns to melee here";
    }
}

TEST_F(Bosses, ABossOfAnotherKindFiresNothingButStandsAndWalksOn) {
    ZombieBoss* boss = CountingBoss(ZOMBIE::boss_mug);
    ASSERT_NE(boss, nullptr);
    ZombieData other = *boss->DATA;
    other.eZombie = ZOMBIE::zombie_6;
    boss->DATA = &other;
    Step();
    ASSERT_EQ(boss->ebossStatus, BossStatus::idie);
    StepSeconds(2.0f + 0.3f + 0.5f + 2.0f + 0.1f);
    EXPECT_TRUE(shotTimes.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(boss->ebossStatus, BossStatus::walk);
}

TEST_F(Bosses, AFreezeBetweenShotsEndsTheVolleyAndTheNextStopGetsAFullOne) {
    ZombieBoss* boss = CountingBoss(ZOMBIE::boss_frog);
    ASSERT_NE(boss, nullptr);
    Step();
    StepSeconds(2.3f + 0.25f);  // three boulders out
    const size_t fired = shotTimes.size();
    ASSERT_GE(fired, 2u);
    ASSERT_LT(fired, 7u);
    supports[1] = {50.0f, 0, 3.0f};
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::freeze, {0, 0});
    ASSERT_TRUE(boss->IsFreezing);
    Step(7);  // the routine looks before its next shot
    EXPECT_EQ(boss->ebossStatus, BossStatus::walk) << "the volley is abandoned";
    const engine::Vector3 frozenAt = boss->transform().position();
    StepSeconds(2.5f);
    EXPECT_EQ(shotTimes.size(), fired);
    EXPECT_EQ(boss->transform().position(), frozenAt) << "it stands in the ice";
    EXPECT_NE(boss->playingState(), boss->aniWalk) << "no walk animation while frozen";

    // Thawed, it walks to its next stop and fires all seven there.
    StepSeconds(0.6f);
    ASSERT_FALSE(boss->IsFreezing);
    boss->fSpeedMove = 100;
    Step(2);
    EXPECT_NE(boss->transform().position(), frozenAt);
    ASSERT_EQ(boss->ebossStatus, BossStatus::idie);
    StepSeconds(2.3f + 0.7f);
    EXPECT_EQ(shotTimes.size(), fired + 7);
}

TEST_F(Bosses, AFreezeBeforeTheVolleySendsTheBossBackToWalking) {
    ZombieBoss* boss = CountingBoss(ZOMBIE::boss_soldier);
    ASSERT_NE(boss, nullptr);
    Step();
    supports[1] = {50.0f, 0, 4.0f};
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::freeze, {0, 0});
    StepSeconds(2.1f);
    EXPECT_EQ(boss->ebossStatus, BossStatus::walk);
    EXPECT_TRUE(shotTimes.empty());
    EXPECT_EQ(Count("sfx_boss_shot_fire"), 0) << "no aim, no sound";
}

TEST_F(Bosses, DeathStopsTheVolley) {
    ZombieBoss* boss = CountingBoss(ZOMBIE::boss_frog);
    ASSERT_NE(boss, nullptr);
    Step();
    StepSeconds(2.45f);
    const size_t fired = shotTimes.size();
    boss->HEALTH->ReduceHp(1e9f);
    StepSeconds(1.0f);
    EXPECT_EQ(shotTimes.size(), fired);
}

class BossShots : public zombies_testing::ZombiesTest {
protected:
    void SetUp() override {
        ZombiesTest::SetUp();
        StartWith(ZOMBIE::zombie_1);
    }
    engine::GameObject* Fire(const char* prefab, engine::Vector2 at) {
        const engine::Prefab* p = engine::World::FindPrefab(prefab);
        EXPECT_NE(p, nullptr) << prefab;
        return p ? engine::Instantiate(*p, {at.x, at.y, 0}) : nullptr;
    }
};

TEST_F(BossShots, TheStraightShellFliesLevelIntoTheYardAndExplodes) {
    for (const char* prefab : {"BossBullet_boss_soldier", "BossBullet_boss_mug"}) {
        SCOPED_TRACE(prefab);
        zombies_testing::EventSpy spy;
        sounds.clear();
        engine::GameObject* obj = Fire(prefab, {6, -1.5f});
        ASSERT_NE(obj, nullptr);
        engine::Ref<engine::GameObject> ref(obj);
        auto* shell = obj->GetComponent<BulletBoss_Soldier>();
        ASSERT_NE(shell, nullptr);
        EXPECT_GE(shell->vTargetPos.x, -8.5f);
        EXPECT_LE(shell->vTargetPos.x, -6.5f);
        EXPECT_FLOAT_EQ(shell->vTargetPos.y, -1.5f);
        const engine::Vector2 target = shell->vTargetPos;
        const int damage = shell->iDamage;
        int frames = 0;
        while (ref.get() && frames < 600) {
            Step();
            ++frames;
            if (ref.get()) {
                EXPECT_FLOAT_EQ(obj->transform().position().y, -1.5f);
            }
        }
        EXPECT_FALSE(ref.get()) << "destroyed on impact";
        ASSERT_EQ(spy.attacks.size(), 1u);
        EXPECT_FLOAT_EQ(spy.attacks[0], static_cast<float>(damage));
        EXPECT_TRUE(spy.zombieBullets.empty()) << "boss shots show their own explosion";
        EXPECT_EQ(Count("sfx_explosion_grenade"), 1);
        const auto booms = ActiveOf(POOL::main_exploison);
        ASSERT_EQ(booms.size(), 1u);
        EXPECT_NEAR(booms[0]->transform().position().x, target.x, 1e-4f);
        EXPECT_GT(InUse(POOL::smock_of_bazoka), 0) << "a smoke trail";
        StepSeconds(1.0f);  // effects go back to their pools
    }
}

TEST_F(BossShots, TheBoulderArcsAndLandsAtNinetyFivePercentOfItsArc) {
    zombies_testing::EventSpy spy;
    engine::GameObject* obj = Fire("BossBullet_boss_frog", {6, -2});
    ASSERT_NE(obj, nullptr);
    engine::Ref<engine::GameObject> ref(obj);
    auto* boulder = obj->GetComponent<BulletBoss_Frog>();
    ASSERT_NE(boulder, nullptr);
    ASSERT_FLOAT_EQ(boulder->fSpeed, 1.0f);
    const double fired = engine::Time::time();
    float highest = -100;
    // The boulder is destroyed when it bursts: what is checked afterwards is read from it while it still lives.
    engine::Vector2 aim = boulder->vTagetPos;
    float arcTime = boulder->fTimeBezier;
    while (ref.get() && engine::Time::time() - fired < 3) {
        Step();
        if (!ref.get()) break;
        highest = std::max(highest, obj->transform().position().y);
        aim = boulder->vTagetPos;
        arcTime = boulder->fTimeBezier;
    }
    ASSERT_FALSE(ref.get());
    EXPECT_NEAR(spy.attackTimes.at(0) - fired, 0.95, 1.0 / 60 + 1e-3) << "0.95 s with fSpeed 1";
    EXPECT_GE(aim.x, -8.5f);
    EXPECT_LE(aim.x, -6.6f);
    EXPECT_GE(aim.y, -1.0f);
    EXPECT_LE(aim.y, 4.0f);
    // The top of the arc is half its raise above the middle of the line.
    EXPECT_GT(highest, (-2.0f + aim.y) / 2 + 2.0f) << "a high arc";
    // It bursts on the first frame its arc passes 95 %, where the arc is at that moment, short of the aim point.
    const float burstTime = arcTime + 1.0f / 60;  // one more frame at fSpeed 1
    EXPECT_LT(arcTime, 0.95f);
    EXPECT_GE(burstTime, 0.95f);
    const engine::Vector2 end = Bezier::Point({6, -2}, aim, 5, burstTime);
    const auto booms = ActiveOf(POOL::main_exploison);
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_NEAR(booms[0]->transform().position().x, end.x, 1e-3f);
    EXPECT_GT(booms[0]->transform().position().x, aim.x);
    EXPECT_EQ(spy.attacks.size(), 1u);
}

TEST_F(BossShots, TheReusableArcingShotSwitchesOffAndFliesAgain) {
    zombies_testing::EventSpy spy;
    engine::GameObject* obj = Fire("ZombieBullet_Bezier", {5, 0});
    ASSERT_NE(obj, nullptr);
    auto* shot = obj->GetComponent<ZombieBullet_Bezier>();
    ASSERT_NE(shot, nullptr);
    shot->SetUp(ZOMBIE::muoi, 7);
    StepSeconds(1.0f);
    EXPECT_FALSE(obj->activeSelf()) << "off, not destroyed";
    EXPECT_FLOAT_EQ(shot->fTimeBezier, 0);
    ASSERT_EQ(spy.attacks.size(), 1u);
    EXPECT_FLOAT_EQ(spy.attacks[0], 7);
    EXPECT_EQ(InUse(POOL::smock_of_bazoka), 0) << "no smoke";
    // Enabled again from another point, it aims anew from there.
    obj->transform().SetPosition({3, 1, 0});
    obj->SetActive(true);
    EXPECT_EQ(shot->vOriginalPos, engine::Vector2(3, 1));
    StepSeconds(1.0f);
    EXPECT_EQ(spy.attacks.size(), 2u);
}

}  // namespace
