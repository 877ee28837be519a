// One tutorial step as a new player sees it, through SDL's software renderer at 1280x720: the first level's
// "shoot the barrel" with the dimmed frame, the ring, the hand and the bubble. Compared with tests/golden/
// (refresh with --update-golden, then look at the picture).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/platform/Random.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/services/TutorialWorld.hpp"
#include "support/Golden.hpp"
#include "support/ReviewFrame.hpp"

namespace {

using namespace tutorial_test;

class TutorialGolden : public TutorialWorld {
protected:
    void SetUp() override {
        engine::Random::InitState(7);
        content::RegisterGameplayContent();
        TutorialWorld::SetUp();
        content::RegisterGameplayContent();
        content::RegisterTutorialContent();
    }
    void TearDown() override {
        TutorialWorld::TearDown();  // the World first: its renderers go before the Graphics
        view.Close();
    }
    testing_support::ReviewCamera view{"tutorial-review"};
};

TEST_F(TutorialGolden, TheFirstStepOfTheFirstLevel) {
    view.Open(*world);
    engine::Input::SetScreenSize(1280, 720);
    record().iCurrentLevel = 0;
    record().CURRENT_DIFFICUFT = TheEnumManager::DIFFICUFT::easy;
    world->Instantiate(*engine::World::FindPrefab(content::kTutorialTemplate), {0, 0, -2});

    ui->LoadScene(SCENE::Gameplay);
    StepSeconds(2.5f);  // the change, the step's delay and its fade-in
    ASSERT_TRUE(TheTutorialManager::Instance()->IsConducting());
    SDL_Surface* frame = view.Capture(*world, [this] { Step(); });
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testing_support::MatchesGolden(frame, "tutorial_gameplay_step1_1280x720",
                                               {.channelTolerance = 12, .maxDifferentFraction = 0.01}));
    SDL_FreeSurface(frame);
}

}  // namespace
