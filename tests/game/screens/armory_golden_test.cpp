// The armory's three tabs as a player sees them at 1280x720, through SDL's software renderer, compared with
// reviewed pictures under tests/golden/ (refresh with --update-golden).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Graphics.hpp"
#include "game/screens/ArmoryWorld.hpp"
#include "support/Golden.hpp"
#include "support/TempDir.hpp"

namespace {

using armory_test::E;

struct TabCase {
    int tab;
    const char* golden;
};

class ArmoryGolden : public armory_test::ArmoryWorld, public ::testing::WithParamInterface<TabCase> {
protected:
    engine::testing::TempDir rasterCache;
};

TEST_P(ArmoryGolden, MatchesTheReviewedPicture) {
    graphics.reset();
    graphics = std::make_unique<engine::Graphics>(engine::SdlRenderBackend::ForSurface(1280, 720));
    graphics->textures().SetDiskCacheDir(rasterCache.path().string());
    graphics->OnResize();
    engine::Input::SetScreenSize(1280, 720);
    graphics->Install(*world);
    // A player three levels in: a second gun bought and equipped, a few gems left.
    Open([this](ThePlayerData& r) {
        r.LIST_STAR = {1, 1, 1};
        r.iGem = 1460;
        Equip(E::WEAPON::shotgun);
        Gun(E::WEAPON::shotgun)->DATA().iCurrentAmmo = 25;
    });
    Tap(armory->LIST_PANEL_MANAGER[static_cast<size_t>(GetParam().tab)].buPanel);
    StepSeconds(1);
    SDL_Surface* frame = graphics->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testing_support::MatchesGolden(frame, GetParam().golden,
                                               {.channelTolerance = 12, .maxDifferentFraction = 0.005}));
    SDL_FreeSurface(frame);
}

INSTANTIATE_TEST_SUITE_P(Tabs, ArmoryGolden,
                         ::testing::Values(TabCase{0, "armory_weapons_1280x720"},
                                           TabCase{1, "armory_defenses_1280x720"},
                                           TabCase{2, "armory_explosives_1280x720"}),
                         [](const auto& info) { return std::string(info.param.golden); });

}  // namespace
