// The armory's three tabs as a player sees them at 1280x720 (and the first in a 4:3 window), through SDL's software
// renderer, compared with reviewed pictures under tests/golden/ (refresh with --update-golden).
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
    int w, h;
    const char* golden;
};

class ArmoryGolden : public armory_test::ArmoryWorld, public ::testing::WithParamInterface<TabCase> {
protected:
    engine::testing::TempDir rasterCache;
};

TEST_P(ArmoryGolden, MatchesTheReviewedPicture) {
    graphics.reset();
    const TabCase& c = GetParam();
    graphics = std::make_unique<engine::Graphics>(engine::SdlRenderBackend::ForSurface(c.w, c.h));
    graphics->textures().SetDiskCacheDir(rasterCache.path().string());
    graphics->OnResize();
    engine::Input::SetScreenSize(c.w, c.h);
    graphics->Install(*world);
    // A player three levels in: a second gun bought and equipped, a few gems left.
    Open([this](ThePlayerData& r) {
        r.LIST_STAR = {1, 1, 1};
        r.iGem = 1460;
        Equip(E::WEAPON::shotgun);
        Gun(E::WEAPON::shotgun)->DATA().iCurrentAmmo = 25;
    });
    Tap(armory->LIST_PANEL_MANAGER[static_cast<size_t>(c.tab)].buPanel);
    StepSeconds(1);
    SDL_Surface* frame = graphics->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(
        testing_support::MatchesGolden(frame, c.golden, {.channelTolerance = 12, .maxDifferentFraction = 0.005}));
    SDL_FreeSurface(frame);
}

INSTANTIATE_TEST_SUITE_P(Tabs, ArmoryGolden,
                         ::testing::Values(TabCase{0, 1280, 720, "armory_weapons_1280x720"},
                                           TabCase{1, 1280, 720, "armory_defenses_1280x720"},
                                           TabCase{2, 1280, 720, "armory_explosives_1280x720"},
                                           // A 4:3 window: the same picture between black bars.
                                           TabCase{0, 1024, 768, "armory_weapons_1024x768"}),
                         [](const auto& info) { return std::string(info.param.golden); });

}  // namespace
