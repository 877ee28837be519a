// Whole levels through the real scenes and managers, headless: the auto-play bot with the starting arsenal
// wins the first three levels on easy from a new save, and a player who only strikes the start target loses.
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/Random.hpp"
#include "engine/render/Camera.hpp"
#include "game/arsenal/AutoPlay.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/content/startup/LiveServices.hpp"
#include "game/data/DataWorld.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/TheLevel.hpp"
#include "game/services/TheUiManager.hpp"

namespace {

using STATUS = MainCode_Gameplay::GAME_STATUS;

class AutoPlayE2E : public data_test::DataWorld {
protected:
    content::ScopedLiveServices live;  // the real managers answer, as in the game

    void SetUp() override {
        DataWorld::SetUp();
        engine::Random::InitState(7);
        engine::Time::SetTimeScale(1);
        engine::Input::SetScreenSize(1920, 1080);
        content::RegisterMenuContent();
        content::RegisterGameplayContent();
        world->BeginBuild();
        content::BuildPersistentManagers(*world);
        world->EndBuild();
        Step();
        data = TheDataManager::Instance();
        ASSERT_NE(data, nullptr);
        AutoPlay::onFinished = [this](AutoPlay::Result r, const std::string& line) {
            result = r;
            summary = line;
        };
    }
    void TearDown() override {
        AutoPlay::enabled = false;
        AutoPlay::timeLimit = AutoPlay::kTimeLimit;
        AutoPlay::onFinished = {};
        DataWorld::TearDown();
        engine::Time::SetTimeScale(1);
    }

    void StartLevel(int level) {
        record().iCurrentLevel = level - 1;
        record().CURRENT_DIFFICUFT = TheEnumManager::DIFFICUFT::easy;
        result.reset();
        TheUiManager* ui = TheUiManager::Instance();
        ui->LoadScene(TheUiManager::SCENE::Gameplay);  // behind the fade, as the level map does
        for (int i = 0; i < 600 && (ui->bLoadingScene || !Soldier::Instance()); ++i)
            Step();
        ASSERT_NE(Soldier::Instance(), nullptr);
    }
    // Steps until the bot reports, at most `minutes` of game time.
    void PlayOut(float minutes) {
        const int cap = static_cast<int>(minutes * 60 * 60);
        for (int i = 0; i < cap && !result; ++i)
            Step();
    }

    std::optional<AutoPlay::Result> result;
    std::string summary;
};

TEST_F(AutoPlayE2E, TheBotWinsTheFirstThreeLevelsOnEasyAndTheSaveKeepsTheirStarsAndGems) {
    AutoPlay::enabled = true;
    int gems = record().iGem;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartLevel(level);
        PlayOut(12);
        ASSERT_TRUE(result.has_value()) << "the level did not end";
        EXPECT_EQ(result, AutoPlay::Result::victory) << summary;
        std::cout << summary << "\n";
        EXPECT_NE(summary.find("level " + std::to_string(level) + " easy victory"), std::string::npos) << summary;
        EXPECT_GT(record().iGem, gems) << "the victory's gems were taken";
        gems = record().iGem;
    }
    const ThePlayerData saved = OnDisk();
    ASSERT_GE(saved.LIST_STAR.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(saved.GetStar(i), 1) << "level " << i + 1;
    EXPECT_EQ(saved.iGem, gems);
}

TEST_F(AutoPlayE2E, StrikingTheStartTargetOnceAndNeverShootingAgainLosesLevelOne) {
    StartLevel(1);
    StepSeconds(0.5f);  // the first gun is in hand
    engine::GameObject* start = engine::FindObject("StartLevel");
    ASSERT_NE(start, nullptr);
    engine::Camera* cam = engine::Camera::main();
    const engine::Vector3 s = cam->WorldToScreenPoint(start->transform().position() + engine::Vector3{0, 0.45f, 0});
    // Hold until the level starts (the target takes a few bullets), then let go for good.
    input->Press({s.x, s.y});
    int frames = 0;
    while (TheLevel::Instance()->iCurrentWave < 0 && frames++ < 600)
        Step();
    input->Release();
    ASSERT_GE(TheLevel::Instance()->iCurrentWave, 0) << "the start target never fell";
    frames = 0;
    while (MainCode_Gameplay::Instance()->eGameStatus == STATUS::playing && frames++ < 60 * 60 * 10)
        Step();
    EXPECT_EQ(Soldier::Instance()->DEFENSE_MANAGER.fCurrentDefense, 0.0f);
    StepSeconds(1.2f);
    EXPECT_TRUE(TheUiManager::Instance()->isShowing(TheUiManager::POP_UP::gameover));
    EXPECT_EQ(record().GetStar(0), -1) << "no star for a lost level";
}

// A run that stops on a popup at time scale 0 still ends: the bot's limit counts real (here simulated) time.
TEST_F(AutoPlayE2E, TheBotGivesUpAfterItsLimitEvenWhenTimeStandsStill) {
    AutoPlay::enabled = true;
    AutoPlay::timeLimit = 20;  // seconds; the game's own limit is half an hour
    StartLevel(1);
    StepSeconds(1);
    engine::Time::SetTimeScale(0);  // as a popup that never closes leaves it
    for (int i = 0; i < 60 * 25 && !result; ++i)
        Step();
    ASSERT_TRUE(result.has_value()) << "the bot never gave up";
    EXPECT_EQ(result, AutoPlay::Result::timeout);
    EXPECT_NE(summary.find("timeout"), std::string::npos) << summary;
}

}  // namespace
