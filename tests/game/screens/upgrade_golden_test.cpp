// The upgrade screen as a player sees it, through SDL's software renderer at 1280x720: a player with 30 stars, 12
// of them tied up in three upgrades, the board on the first upgrade. Compared with tests/golden/ (refresh with
// --update-golden, then look at the picture).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "game/content/upgrade/UpgradeScene.hpp"
#include "game/services/PresentationWorld.hpp"
#include "support/Golden.hpp"
#include "support/ReviewFrame.hpp"

namespace {

using K = TheEnumManager::KIND_OF_UPGRADE;

class UpgradeGolden : public presentation_test::PresentationWorld {
protected:
    void TearDown() override {
        PresentationWorld::TearDown();  // the World first: its renderers go before the Graphics
        view.Close();
    }
    testing_support::ReviewCamera view{"screens-review"};
};

TEST_F(UpgradeGolden, MatchesTheReviewedPicture) {
    view.Open(*world);
    StartManagersWithStandInScenes();
    engine::Input::SetScreenSize(1280, 720);
    content::RegisterUpgradeContent();
    ThePlayerData& record = TheDataManager::Instance()->thisPlayerData;
    record.LIST_STAR.assign(10, 3);
    for (K kind : {K::home_defense15, K::freeze_range25, K::zombie_airforce_speed20})
        record.GetUpgarde(kind)->bEquiped = true;
    world->LoadSceneNow("Upgrade");

    StepSeconds(1.5f);  // past the buttons' pop-in and the board's first pick
    SDL_Surface* frame = view.Capture(*world, [this] { Step(); });
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, 1280);
    EXPECT_TRUE(testing_support::MatchesGolden(frame, "screens_upgrade_1280x720",
                                               {.channelTolerance = 12, .maxDifferentFraction = 0.005}));
    SDL_FreeSurface(frame);
}

}  // namespace
