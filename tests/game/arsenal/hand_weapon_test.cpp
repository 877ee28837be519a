// The hand weapon: aim, trigger pacing, magazine and reload, the soldier's vertical follow, the weapon switch.
#include <cmath>

#include "engine/render/Animator.hpp"
#include "game/arsenal/ArsenalWorld.hpp"

namespace arsenal_test {
namespace {

TEST(AimAngle, FollowsTheTargetAroundTheGun) {
    struct Case {
        Vector2 to;
        float degrees = 0;
    };
    // Targets behind the gun are mirrored to the front: (-1, 1) gives 45 like (1, 1), not 135, so
    // the angle stays between -90 and 90.
    const Case cases[] = {
        {{1, 0}, 0},   {{1, 1}, 45},    {{1, -1}, -45}, {{0, 1}, 90},  {{0, -1}, -90},
        {{-1, 1}, 45}, {{-1, -1}, -45}, {{-1, 0}, 0},   {{0, 0}, -90},  // no direction at all
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(HandOfWeapon::GetRoatateZ({0, 0}, c.to), c.degrees, 1e-3f) << c.to.x << "," << c.to.y;
        // Only the difference counts.
        EXPECT_NEAR(HandOfWeapon::GetRoatateZ({3, -2}, c.to + Vector2{3, -2}), c.degrees, 1e-3f);
    }
}

class HandWeaponTest : public ArsenalWorld {};

TEST_F(HandWeaponTest, TouchesLeftOfTheLimitNeitherAimNorFire) {
    BuildScene();
    HandOfWeapon* gun = Hold(W::colt_python);
    ASSERT_NE(gun, nullptr);
    // The touch stays down through the whole test. Only its position changes later, so the shot
    // comes from crossing the limit and not from a new press.
    Press({-6.5f, 0});
    Step(10);
    EXPECT_TRUE(spy.shots.empty());
    EXPECT_FALSE(gun->bTouchingInput);
    // The same touch dragged right of the limit fires in the frame it gets there.
    MoveTo({3, 1});
    Step();
    EXPECT_EQ(spy.shots.size(), 1u);
    // The angle is measured from the gun's position, not from the soldier's or the world's origin.
    EXPECT_NEAR(gun->_angle, HandOfWeapon::GetRoatateZ(gun->GetPos(), {3, 1}), 1e-3f);
}

TEST_F(HandWeaponTest, HeldFireRepeatsAtAboutTwiceTheShotTime) {
    Gun(W::ak47)->fTimeloadOrBullet = 0.2f;
    Gun(W::ak47)->iAmmoInMagazine = 100;
    BuildScene({W::ak47});
    HandOfWeapon* gun = Hold(W::ak47);
    ASSERT_NE(gun, nullptr);
    std::vector<uint64_t> frames;
    Press({4, 0});
    for (int i = 0; i < 150; ++i) {
        const size_t before = spy.shots.size();
        Step();
        if (spy.shots.size() > before) frames.push_back(engine::Time::frameCount());
    }
    // 150 frames are 2.5 s, which at 0.4 s a shot leaves room for about seven. Requiring five
    // makes sure that there are gaps to compare.
    ASSERT_GE(frames.size(), 5u);
    for (size_t i = 1; i < frames.size(); ++i) {
        const float gap = static_cast<float>(frames[i] - frames[i - 1]) / 60.0f;
        // A shot time of 0.2 s gives a gap of 0.4 s, or 24 frames, and the tolerance allows about
        // two frames either way.
        EXPECT_NEAR(gap, 0.4f, 2.5f / 60.0f) << "between shots " << i - 1 << " and " << i;
    }
}

TEST_F(HandWeaponTest, TappingCannotBeatTheChambering) {
    BuildScene({W::ak47});
    Gun(W::ak47)->fTimeloadOrBullet = 0.3f;
    Hold(W::ak47);
    // A tap every third frame for one second: at most one shot per 0.3 s of chambering.
    for (int i = 0; i < 60; ++i) {
        // The trigger goes down on frames 0, 3, 6 and so on, and up one frame later. Chambering
        // takes 18 frames, so shots on frames 0, 18, 36 and 54 make four at best. If each misses
        // its tap by a frame, they fall on 0, 21 and 42, which makes three.
        if (i % 3 == 0) Press({4, 0});
        if (i % 3 == 1) Release();
        Step();
    }
    EXPECT_GE(spy.shots.size(), 3u);
    EXPECT_LE(spy.shots.size(), 4u);
}

TEST_F(HandWeaponTest, TheLastBulletStartsATwoSecondReload) {
    GunData* g = Gun(W::ak47);
    g->iAmmoInMagazine = 3;
    g->fTimeloadOrBullet = 0.05f;
    // The reserve is deliberately no multiple of the magazine: three shots take it from 5 to 2, so
    // the reload can only fill two of three places.
    g->m_data->iCurrentAmmo = 5;
    BuildScene({W::ak47});
    HandOfWeapon* gun = Hold(W::ak47);
    ASSERT_EQ(gun->iAmmoInMagazine, 3);
    Press({4, 2});
    StepUntil([&] { return gun->bLOADING_MAGAZINE(); });
    EXPECT_EQ(spy.shots.size(), 3u);
    EXPECT_EQ(g->m_data->iCurrentAmmo, 2);
    // While it reloads the gun points straight ahead, keeps quiet and plays the reload sound every 0.3 s.
    Step(60);
    EXPECT_EQ(spy.shots.size(), 3u);
    EXPECT_FLOAT_EQ(gun->transform().rotation(), 0);
    EXPECT_GE(Count("sfx_reload"), 3);
    // The 60 frames already stepped belong to the same reload, so they are added to the rest
    // before comparing with two seconds.
    const int frames = StepUntil([&] { return !gun->bLOADING_MAGAZINE(); });
    EXPECT_NEAR((60 + frames) / 60.0f, 2.0f, 0.05f);
    // The magazine now holds what the reserve has left.
    EXPECT_EQ(gun->iAmmoInMagazine, 2);
    // The factor is taken against the full magazine of 3, not against the 2 that were loaded.
    EXPECT_FLOAT_EQ(gun->GetFactorBullet(), 2.0f / 3.0f);
    EXPECT_EQ(Count("ui_cannot"), 1);
}

TEST_F(HandWeaponTest, ReloadButtonWithAFullMagazineIsRefused) {
    BuildScene({W::ak47});
    HandOfWeapon* gun = Hold(W::ak47);
    // The event is posted directly, so the refusal is tested without any HUD button.
    TheEventManager::PostEvent_OnResetMagazinBullet();
    EXPECT_FALSE(gun->bLOADING_MAGAZINE());
    EXPECT_EQ(Count("ui_cannot"), 1);
    // One shot later it reloads.
    Press({4, 0});
    Step();
    Release();
    Step();
    TheEventManager::PostEvent_OnResetMagazinBullet();
    EXPECT_TRUE(gun->bLOADING_MAGAZINE());
}

TEST_F(HandWeaponTest, AnEmptyReserveLeavesTheMagazineAndAsksForAnotherGun) {
    BuildScene({W::colt_python, W::ak47});
    GunData* g = Gun(W::ak47);
    // The reserve is emptied before the gun is first held, because that is when its magazine would
    // be filled.
    g->m_data->iCurrentAmmo = 0;
    HandOfWeapon* gun = Hold(W::ak47);
    EXPECT_EQ(gun->iAmmoInMagazine, 0);  // nothing to load
    Press({4, 0});
    Step();
    EXPECT_GE(spy.noBullet, 1);
    EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(W::colt_python));
}

TEST_F(HandWeaponTest, ALongPressWalksTheSoldierTowardTheTouchWithinTheRampart) {
    BuildScene({W::colt_python});
    Hold(W::colt_python);
    Soldier* s = arsenal.soldier;
    const float startY = s->GetCurrentPos().y;
    Press({4, 4.5f});  // far above the highest step
    // One frame short of the one-second countdown, so the soldier must not have moved yet.
    Step(59);
    EXPECT_FLOAT_EQ(s->GetCurrentPos().y, startY);  // the first second only aims
    EXPECT_FALSE(s->IsMoving);
    Step(11);
    EXPECT_TRUE(s->IsMoving);
    EXPECT_GT(s->GetCurrentPos().y, startY);
    // Up to 11 frames of walking have passed, so the climb may be at most 0.11. This catches a
    // jump straight to the touch.
    EXPECT_LE(s->GetCurrentPos().y - startY, 0.01f * 11 + 1e-4f);  // 0.01 a frame
    Step(300);
    EXPECT_NEAR(s->GetCurrentPos().y, Soldier::kHighestY, 1e-4f);
    EXPECT_TRUE(s->IsMoving);  // still walking on the spot: the touch stays far above
    EXPECT_EQ(s->m_Animator->GetInteger("AnimationState"), Soldier::MOVE);
    Release();
    Step();
    EXPECT_FALSE(s->IsMoving);
    // Releasing puts the countdown back to a full second, so the next press has to be held just as
    // long before the soldier walks.
    EXPECT_FLOAT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_WEAPON->fCountTimeToMove, 1.0f);
    Press({4, -5});
    // About 60 frames go on the countdown and the other 440 allow 4.4 units of walking at 0.01 a
    // frame, enough to cross from the highest step to the lowest.
    Step(500);
    EXPECT_NEAR(s->GetCurrentPos().y, Soldier::kLowestY, 1e-4f);
}

TEST_F(HandWeaponTest, ChoosingAGunThatIsNotEquippedHidesAll) {
    BuildScene({W::colt_python, W::ak47});
    HandOfWeapon* pistol = Hold(W::colt_python);
    // The m134 is not among the guns the scene was built with, so no entry in the list matches it.
    arsenal.soldier->WEAPON_MANAGER.ChooseWeapon(W::m134);
    for (auto& w : arsenal.soldier->WEAPON_MANAGER.LIST_WEAPON)
        EXPECT_FALSE(w.objHandWeapon->activeSelf());
    EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_WEAPON, pistol);  // unchanged
}

TEST_F(HandWeaponTest, EachGunKeepsItsMagazineAcrossSwitches) {
    BuildScene({W::colt_python, W::ak47});
    HandOfWeapon* rifle = Hold(W::ak47);
    Press({4, 0});
    Step();
    Release();
    Step();
    const int left = rifle->iAmmoInMagazine;
    // One bullet is spent first so that a magazine refilled by the switch would show up as a
    // different count.
    EXPECT_EQ(left, Gun(W::ak47)->iAmmoInMagazine - 1);
    Hold(W::colt_python);
    Hold(W::ak47);
    EXPECT_EQ(rifle->iAmmoInMagazine, left);
    // The HUD's shell display must follow the switch too, showing the picture and fill of the gun
    // now in hand.
    EXPECT_EQ(gameplay->m_WeaponShell.sprShell, Gun(W::ak47)->spriteOfWeaponShell);
    EXPECT_NEAR(gameplay->m_WeaponShell.fill, rifle->GetFactorBullet(), 1e-6f);
}

}  // namespace
}  // namespace arsenal_test
