// A level in play, drawn by the software renderer: walkers with their items, flyers and their shots, a boss
// and its volley, flames, ice, deaths with their blood, damage numbers. The frames are written as PNGs under
// "zombies-frames/" beside the binary, to be looked at; the test checks that each frame really shows the field
// (many sprites drawn, and the lane not one flat colour).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "game/level/ZombieBoss.hpp"
#include "game/level/ZombiesTestSupport.hpp"
#include "support/ReviewFrame.hpp"
#include "support/TempDir.hpp"

namespace {

using ZOMBIE = TheEnumManager::ZOMBIE;
using HAT = TheEnumManager::HAT_OF_ZOMBIE;
using SHIELD = TheEnumManager::SHIELD_OF_ZOMBIE;
using WEAPON = TheEnumManager::WEAPON_OF_ZOMBIE;

class LevelPictures : public zombies_testing::ZombiesTest {
protected:
    void SetUp() override {
        ZombiesTest::SetUp();
        engine::Input::SetScreenSize(1280, 720);
        review.Open(*world);
    }
    void TearDown() override {
        ZombiesTest::TearDown();
        review.Close();
    }
    // Draws the next frame and writes it; checks it shows a busy field.
    void Picture(const std::string& name, int minSprites) {
        review.Picture(
            *world, [this] { Step(); }, name, minSprites);
    }

    testing_support::ReviewCamera review{"zombies-frames"};
};

TEST_F(LevelPictures, ALevelWithItemsFlyersAndABoss) {
    level = OneKind(1, ZOMBIE::zombie_1);
    auto kind = [](ZOMBIE z, HAT h, float ph, SHIELD s, float ps, WEAPON w, float pw) {
        LevelData::Zombie e;
        e.ZOMBIE = z;
        e.eHat = h;
        e.fPercent_HasHat = ph;
        e.eShield = s;
        e.fPercent_HasShield = ps;
        e.eWeapon = w;
        e.fPercent_HasWeapon = pw;
        return e;
    };
    level.LIST_ZOMBIE_IN_LEVEL = {
        kind(ZOMBIE::zombie_1, HAT::Hat_Viking, 0.6f, SHIELD::shield_wood, 0.4f, WEAPON::weapon_GayGo, 0.5f),
        kind(ZOMBIE::zombie_5, HAT::Hat_MuThep, 0.6f, SHIELD::shield_steel, 0.4f, WEAPON::Weapon_Cole, 0.5f),
        kind(ZOMBIE::ruoi, HAT::NO_HAT, 0, SHIELD::NO_SHIELD, 0, WEAPON::NO_WEAPON, 0),
        kind(ZOMBIE::muoi, HAT::NO_HAT, 0, SHIELD::NO_SHIELD, 0, WEAPON::NO_WEAPON, 0),
        kind(ZOMBIE::dog, HAT::NO_HAT, 0, SHIELD::NO_SHIELD, 0, WEAPON::NO_WEAPON, 0),
    };
    level.iTotalWave = 2;
    level.sprBackground = "sprites/world/board2/background";
    level.sprBackgroundFrame = "sprites/world/board2/front";
    level.prefabBoss = "Zombie_boss_frog";
    StartScene(&level);
    StrikeStartTarget();

    // The first wave comes in.
    StepSeconds(7.0f);
    Picture("01_first_wave", 10);

    // Flames on some, ice on others, a few deaths with their blood and the damage numbers.
    std::vector<Zombie*> alive = Alive();
    ASSERT_GE(alive.size(), 10u);
    for (size_t i = 0; i < alive.size(); ++i) {
        Zombie* z = alive[i];
        if (i % 4 == 0)
            TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::firegun, z->CenterPosition(), 0.05f,
                                                         150);
        if (i % 4 == 1) z->StartRoutine(z->IeGetFreeze(6.0f));
        if (i % 4 == 2) z->HEALTH->ReduceHp(z->HEALTH->iCurrentTotalHeath);  // a killing shot
    }
    TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::shotgun, {1, -1}, 1.0f, 12);
    StepSeconds(0.1f);
    Picture("02_burn_freeze_die", 30);

    // The last wave: the boss comes in with its third arrival and fires at its first stop.
    KillAll();
    for (int i = 0; i < 60 * 30 && !(TheLevel::Instance()->boss()); ++i)
        Step();
    Zombie* boss = TheLevel::Instance()->boss();
    ASSERT_NE(boss, nullptr);
    boss->fSpeedMove *= 4;  // to its first stop sooner
    auto* b = dynamic_cast<ZombieBoss*>(boss);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 60 * 30 && b->ebossStatus != ZombieBoss::Status::attack; ++i)
        Step();
    StepSeconds(0.7f);
    Picture("03_boss_volley", 15);
    StepSeconds(0.6f);
    Picture("04_boulders_land", 15);

    // The boss falls: its big blood bursts for a while, then it explodes and leaves its blood.
    boss->HEALTH->ReduceHp(boss->HEALTH->iCurrentTotalHeath);
    StepSeconds(0.9f);
    Picture("05_boss_bleeds", 15);
    StepSeconds(2.25f);
    Picture("06_boss_explodes", 15);
}

}  // namespace
