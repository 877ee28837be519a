// Whole levels played headless by the harness, from the start target to the victory popup, boss included.
#include <gtest/gtest.h>

#include "LevelHarness.hpp"
#include "engine/core/Resources.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Random.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/ZombieData.hpp"
#include "support/SpyServices.hpp"
#include "support/WorldFixture.hpp"

namespace {

using STATUS = MainCode_Gameplay::GAME_STATUS;

// The parameter is a level number counted from 1. The fixture listens on the event bus while the
// level plays, adding up the damage dealt to the wall and counting boss births. The frame-drawing
// test further down shares it through TEST_F, so it has no parameter and must not call GetParam.
class LevelPlay : public testing_support::WorldTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        // A fixed seed makes the engine's random draws repeat from run to run.
        engine::Random::InitState(5);
        engine::Time::SetTimeScale(1);
        content::RegisterGameplayContent();
        // The services keep a pointer to this record, so a test picks its level by writing to the
        // record before it loads the scene.
        services.record = &record;
        TheEventManager::OnZombieAttack.Subscribe(this, &LevelPlay::Attacked);
        TheEventManager::OnZombieBorn.Subscribe(this, &LevelPlay::Born);
    }
    void TearDown() override {
        // The events are static and outlive the fixture; a subscription left behind would call
        // into a destroyed object.
        TheEventManager::OnZombieAttack.Unsubscribe(this, &LevelPlay::Attacked);
        TheEventManager::OnZombieBorn.Unsubscribe(this, &LevelPlay::Born);
        WorldTest::TearDown();
    }
    void Attacked(float damage) { defenseLost += damage; }
    void Born(Zombie* z) { bosses += z->DATA->bIsBoss; }

    testing_support::SpyServices services;
    ThePlayerData record;
    // A reference to the spy's own list, so it shows later requests too; it has to be declared
    // after services, which it binds to.
    const std::vector<TheUiManager::POP_UP>& shown = services.requested;
    float defenseLost = 0;
    int bosses = 0;
};

TEST_P(LevelPlay, TheHarnessWinsTheLevel) {
    // The record counts levels from 0: level 5 is stored as 4.
    record.iCurrentLevel = GetParam() - 1;
    record.CURRENT_DIFFICUFT = TheEnumManager::DIFFICUFT::normal;
    ASSERT_TRUE(world->LoadSceneNow("Gameplay"));
    auto* harness = world->CreateObject("Harness")->AddComponent<level_testing::LevelHarness>();
    const int waves = engine::Resources::Load<LevelData>(LevelData::ResourcePath(GetParam()))->iTotalWave;
    const bool bossLevel = GetParam() % 5 == 0;
    int frames = 0;
    // The cap is 108000 frames, 30 minutes at 60 frames a second, so a level that is never won
    // ends in a failure instead of a hang.
    while (MainCode_Gameplay::Instance()->eGameStatus != STATUS::victory && frames < 60 * 60 * 30) {
        Step();
        ++frames;
    }
    ASSERT_EQ(MainCode_Gameplay::Instance()->eGameStatus, STATUS::victory) << "after " << frames / 60 << " s";
    TheLevel& level = *TheLevel::Instance();
    EXPECT_EQ(level.iCurrentWave, waves);
    // Wave n brings 20 * n zombies: three waves make 20 + 40 + 60 = 120, which is 20 * 3 * 4 / 2.
    EXPECT_EQ(level.iCountZombie, 20 * waves * (waves + 1) / 2);
    EXPECT_EQ(bosses, bossLevel ? 1 : 0);
    EXPECT_EQ(level.IsBossComming, bossLevel);
    EXPECT_FLOAT_EQ(MainCode_Gameplay::Instance()->m_ZombieWaveBar.value, 1.0f);
    EXPECT_FALSE(MainCode_Gameplay::Instance()->m_BossHpBar.active);
    EXPECT_EQ(defenseLost, 0.0f) << "the harness stops every zombie before the wall";
    EXPECT_GT(harness->freezes, 0);
    StepSeconds(1.6f);
    // Comparing the whole list also proves that no other popup was requested during play.
    EXPECT_EQ(shown, (std::vector<TheUiManager::POP_UP>{TheUiManager::POP_UP::victory}));
    RecordProperty("simulated_seconds", frames / 60);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlay, ::testing::Values(1, 5, 10));

}  // namespace

#include <cstdlib>
#include <filesystem>

#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"

namespace {

// The same play drawn by the software renderer: every frame is rendered, and with LASTLINE_FRAMES_DIR set a few
// are written there as PNG (to look at a level before the guns exist).
TEST_F(LevelPlay, FramesOfLevelFiveDrawTheFieldTheZombiesAndTheBoss) {
    record.iCurrentLevel = 4;
    record.CURRENT_DIFFICUFT = TheEnumManager::DIFFICUFT::normal;
    auto graphics = std::make_unique<engine::Graphics>(engine::SdlRenderBackend::ForSurface(960, 540));
    graphics->Install(*world);
    world->hooks().render = nullptr;  // drawn by hand every half second: the software renderer is slow
    ASSERT_TRUE(world->LoadSceneNow("Gameplay"));
    auto* harness = world->CreateObject("Harness")->AddComponent<level_testing::LevelHarness>();
    harness->hitLine = -0.5f;  // let them come closer, so the pictures show a crowd
    const char* dir = std::getenv("LASTLINE_FRAMES_DIR");
    int frames = 0, saved = 0, mostDrawn = 0;
    bool bossSeen = false;
    while (MainCode_Gameplay::Instance()->eGameStatus != STATUS::victory && frames < 60 * 60 * 10) {
        Step();
        ++frames;
        Zombie* boss = TheLevel::Instance()->boss();
        bossSeen |= boss != nullptr;
        // A picture is due every 600 frames (ten seconds), and once a second while a living boss
        // is nearer than x = 6. Both kinds count towards saved, but only the boss pictures stop at
        // eight.
        const bool moment =
            frames % 600 == 0 || (boss && boss->ALIVE && boss->vCurrentPos.x < 6.0f && saved < 8 && frames % 60 == 0);
        if (frames % 30 != 0 && !moment) continue;
        graphics->RenderFrame();
        mostDrawn = std::max(mostDrawn, graphics->lastFrame().submitted);
        if (dir && moment) {
            const std::string path = std::string(dir) + "/level5_" + std::to_string(frames) + ".png";
            EXPECT_TRUE(graphics->SaveScreenshot(path)) << path;
            ++saved;
        }
    }
    EXPECT_EQ(MainCode_Gameplay::Instance()->eGameStatus, STATUS::victory);
    EXPECT_TRUE(bossSeen);
    EXPECT_GT(mostDrawn, 200) << "the battlefield, a crowd of rigged zombies and their HP bars";
    // The world goes first, while the graphics installed on it still exist; left to scope, the
    // local graphics would be destroyed before the fixture's world.
    world.reset();
    graphics.reset();
}

}  // namespace
