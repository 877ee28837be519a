// Flying zombies: where they hover, when and where they shoot, what the shot does when it lands, and the
// frozen rule (a frozen flyer skips its shots but not its timer).
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/FlyingZombie.hpp"
#include "game/level/LevelData.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/ZombieBullet.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombiesTestSupport.hpp"

namespace {

using POOL = TheEnumManager::POOLING_OBJECT;
using ZOMBIE = TheEnumManager::ZOMBIE;

class Flyers : public zombies_testing::ZombiesTest {
protected:
    FlyingZombie* SpawnFlyer(ZOMBIE kind, engine::Vector2 at = {6, 0}) {
        StartWith(kind);
        auto* f = dynamic_cast<FlyingZombie*>(Spawn(kind, at));
        EXPECT_NE(f, nullptr) << "the template of a flying kind carries the flyer's behaviour";
        return f;
    }
    // Steps until the flyer's next shot leaves (a bullet in use), at most `limit` seconds.
    bool StepUntilShot(float limit) {
        const auto frames = static_cast<int>(std::ceil(limit * 60));  // counted in frames: a float sum drifts
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            if (InUse(POOL::bullet_of_zombie) > 0) return true;
        }
        return false;
    }
};

TEST_F(Flyers, HoverInsideTheirRangeAndNeverWalkToTheWall) {
    FlyingZombie* f = SpawnFlyer(ZOMBIE::ruoi);
    ASSERT_NE(f, nullptr);
    f->fSpeedMove = 6;  // many hover points in a short time
    engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < 60 * 20; ++i) {
        Step();
        const engine::Vector3 p = f->transform().position();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        ASSERT_FLOAT_EQ(p.z, p.y) << "drawn by height like the walkers";
        if (i > 60 * 2) {
            // Once it has reached its first hover point it stays inside the hover box.
            EXPECT_GE(p.x, -0.9f - 1e-4f);
            EXPECT_LE(p.x, 8.0f + 1e-4f);
            EXPECT_GE(p.y, -5.0f - 1e-4f);
            EXPECT_LE(p.y, 2.7f + 1e-4f);
        }
    }
    EXPECT_GT(hi.x - lo.x, 3.0f) << "it wanders over the field";
    EXPECT_GT(hi.y - lo.y, 3.0f);
    EXPECT_EQ(f->eStatus, TheEnumManager::ZOMBIE_STATUS::moving);
}

TEST_F(Flyers, ShootAtTheHomeOnATimerAndTheShotHurtsTheDefenseLine) {
    zombies_testing::EventSpy spy;
    FlyingZombie* f = SpawnFlyer(ZOMBIE::muoi);
    ASSERT_NE(f, nullptr);
    f->fSpeedMove = 1e-4f;  // keep the muzzle still
    const double start = engine::Time::time();
    ASSERT_TRUE(StepUntilShot(4.1f));
    const double shotAt = engine::Time::time();
    const double first = shotAt - start;
    EXPECT_GE(first, 2.0 - 1e-3);
    EXPECT_LE(first, 4.0 + 0.02);
    EXPECT_EQ(Count("sfx_zombie_ruoi_shot"), 1);

    engine::GameObject* shot = f->_bullet.get();
    ASSERT_NE(shot, nullptr);
    auto* bullet = shot->GetComponent<ZombieBullet>();
    ASSERT_NE(bullet, nullptr);
    const float muzzleY = f->m_TranOfOriginalBulletPos->position().y;
    EXPECT_GE(f->_targetposofbullet.x, -8.0f);
    EXPECT_LE(f->_targetposofbullet.x, -5.0f);
    EXPECT_FLOAT_EQ(f->_targetposofbullet.y, muzzleY) << "it shoots level";
    EXPECT_EQ(bullet->eZombie, ZOMBIE::muoi);
    EXPECT_FLOAT_EQ(bullet->fDamage, f->DATA->GetDamage());

    // The shot flies to its aim point, reports the hit there, deals its damage and goes back to the pool.
    const engine::Vector2 aim = f->_targetposofbullet;
    for (int i = 0; i < 60 * 5 && shot->activeSelf(); ++i)
        Step();
    EXPECT_FALSE(shot->activeSelf());
    ASSERT_EQ(spy.zombieBullets.size(), 1u);
    EXPECT_EQ(spy.zombieBullets[0].first, ZOMBIE::muoi);
    EXPECT_NEAR(spy.zombieBullets[0].second.x, aim.x, 1e-4f);
    ASSERT_EQ(spy.attacks.size(), 1u);
    EXPECT_FLOAT_EQ(spy.attacks[0], f->DATA->GetDamage());
    EXPECT_EQ(shot->transform().position(), TheObjectPoolingManager::kPoolPosition);

    // Then every 3 to 5 s.
    ASSERT_TRUE(StepUntilShot(5.1f));
    const double gap = engine::Time::time() - shotAt;
    EXPECT_GE(gap, 3.0 - 1e-3);
    EXPECT_LE(gap, 5.05);
}

TEST_F(Flyers, OnlyTheFlyAndTheMosquitoMakeASoundWhenTheyShoot) {
    // Any kind can be given the flyer's behaviour; only the two flying kinds have a shot sound.
    FlyingZombie* f = SpawnFlyer(ZOMBIE::ruoi);
    ASSERT_NE(f, nullptr);
    ZombieData silent = *f->DATA;
    silent.eZombie = ZOMBIE::zombie_3;
    f->DATA = &silent;
    f->Shot();
    EXPECT_EQ(Count("sfx_zombie_ruoi_shot"), 0);
    EXPECT_EQ(InUse(POOL::bullet_of_zombie), 1) << "it still shoots";
}

TEST_F(Flyers, AFrozenFlyerSkipsItsShotsAndShootsOnTheFirstTickAfterTheFreeze) {
    FlyingZombie* f = SpawnFlyer(ZOMBIE::ruoi);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(StepUntilShot(4.1f));
    const double firstShot = engine::Time::time();
    // Freeze it at once for 8 s: longer than any interval, so at least one tick falls inside the freeze.
    supports[1] = {50.0f, 0, 8.0f};
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::freeze, {0, 0});
    ASSERT_TRUE(f->IsFreezing);
    const engine::Vector3 frozenAt = f->transform().position();
    const int soundsBefore = Count("sfx_zombie_ruoi_shot");
    StepSeconds(7.9f);
    EXPECT_EQ(Count("sfx_zombie_ruoi_shot"), soundsBefore) << "no shot while frozen";
    EXPECT_EQ(f->transform().position(), frozenAt) << "nor a move";
    EXPECT_TRUE(f->IsInvoking(&FlyingZombie::Shot)) << "the timer runs on";
    // Thawed: the next tick shoots. Ticks fall every interval after the first shot; find the first after 8 s.
    ASSERT_TRUE(StepUntilShot(5.2f) || Count("sfx_zombie_ruoi_shot") > soundsBefore);
    const double thawShot = engine::Time::time() - firstShot;
    EXPECT_GT(thawShot, 8.0);
    EXPECT_LE(thawShot, 8.0 + 5.05);
    EXPECT_EQ(Count("sfx_zombie_ruoi_shot"), soundsBefore + 1);
}

TEST_F(Flyers, DeathCancelsTheShotTimer) {
    FlyingZombie* f = SpawnFlyer(ZOMBIE::muoi);
    ASSERT_NE(f, nullptr);
    f->HEALTH->ReduceHp(1e9f);
    EXPECT_FALSE(f->IsInvoking(&FlyingZombie::Shot));
    StepSeconds(6);
    EXPECT_EQ(Count("sfx_zombie_ruoi_shot"), 0);
    // Taken again, it gets one timer, not two.
    ASSERT_EQ(Spawn(ZOMBIE::muoi, {6, 0}), f);
    StepSeconds(4.05f);
    EXPECT_EQ(Count("sfx_zombie_ruoi_shot"), 1);
}

// Flames and ice fill the body they sit on without being squashed out of shape: a flyer's or a dog's flat box
// used to flatten them into smears. A walker's overlays keep, within a tenth, the box its rig gives.
TEST_F(Flyers, FlamesAndIceFitTheBodyWithoutBeingSquashed) {
    level = OneKind(1, ZOMBIE::zombie_1);
    for (ZOMBIE k : {ZOMBIE::ruoi, ZOMBIE::muoi, ZOMBIE::dog}) {
        LevelData::Zombie z;
        z.ZOMBIE = k;
        level.LIST_ZOMBIE_IN_LEVEL.push_back(z);
    }
    StartScene(&level);
    TheZombieManager::Instance()->iTotalZombieInWave = 1000;
    struct Case {
        ZOMBIE kind;
        bool walker;
    };
    for (const Case& c : {Case{ZOMBIE::zombie_1, true}, Case{ZOMBIE::ruoi, false}, Case{ZOMBIE::muoi, false},
                          Case{ZOMBIE::dog, false}}) {
        SCOPED_TRACE(TheEnumManager::ToName(c.kind));
        Zombie* z = Spawn(c.kind, {4, -1});
        ASSERT_NE(z, nullptr);
        TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::firegun, z->CenterPosition(), 0.5f, 30);
        supports[1] = {0.5f, 0, 2.0f};
        TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::freeze,
                                                      {z->vCurrentPos.x, z->vCurrentPos.y});
        const struct {
            engine::GameObject* overlay = nullptr;
            engine::Vector3 box;
        } overlays[] = {{z->_fire.get(), z->vScaleOfFire}, {z->_effectFreeze.get(), z->vScaleOfFree}};
        for (const auto& o : overlays) {
            ASSERT_NE(o.overlay, nullptr);
            const engine::Vector3 s = o.overlay->transform().localScale();
            EXPECT_LE(s.x / s.y, 1.3f + 1e-4f);
            EXPECT_GE(s.x / s.y, 1 / 1.3f - 1e-4f);
            EXPECT_NEAR(s.x * s.y, o.box.x * o.box.y, 1e-3f);  // as much of the body covered as before
            if (c.walker) {
                EXPECT_NEAR(s.x, o.box.x, 0.1f * o.box.x);
                EXPECT_NEAR(s.y, o.box.y, 0.1f * o.box.y);
            }
        }
        // A flat box: the case that matters.
        if (!c.walker) {
            EXPECT_GT(z->vScaleOfFire.x / z->vScaleOfFire.y, 1.5f);
        }
        z->SetStatus(TheEnumManager::ZOMBIE_STATUS::die);
        StepSeconds(2.5f);
    }
}

}  // namespace
