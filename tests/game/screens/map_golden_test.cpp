// The level map, its difficulty popup and the daily check-in popup as a player sees them at 1280x720, through
// SDL's software renderer, compared with reviewed pictures under tests/golden/ (refresh with --update-golden).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "game/screens/CheckIn.hpp"
#include "game/screens/MapWorld.hpp"
#include "support/Golden.hpp"
#include "support/TempDir.hpp"

namespace {

enum class Shot { Map, Difficulty, CheckIn };
constexpr const char* kGolden[] = {"map_board_1280x720", "map_difficulty_1280x720", "checkin_1280x720"};
constexpr const char* kCase[] = {"Map", "DifficultyPopup", "CheckInPopup"};

class MapGolden : public map_test::MapWorld, public ::testing::WithParamInterface<Shot> {
protected:
    MapGolden() { screenSize = {1280, 720}; }
    std::unique_ptr<engine::Graphics> MakeGraphics() override {
        auto g = std::make_unique<engine::Graphics>(engine::SdlRenderBackend::ForSurface(1280, 720));
        g->textures().SetDiskCacheDir(rasterCache.path().string());
        g->OnResize();
        return g;
    }
    engine::testing::TempDir rasterCache;
};

TEST_P(MapGolden, MatchesTheReviewedPicture) {
    // A player seven levels in: stars of every count on the first board, the ray on level 8.
    record().LIST_STAR = {3, 3, 2, 3, 1, 2, 1};
    record().iGem = 1234;
    if (GetParam() == Shot::CheckIn) {
        record().iCurrentDay = 3;  // yesterday was day 4: day 5 is due, on page 2
        record().iCheckInYear = 2026;
        record().iCheckInMonth = 1;
        record().iCheckInDay = 14;
    } else {
        CheckedInToday();
    }
    // Only the last frame is drawn.
    auto render = world->hooks().render;
    world->hooks().render = nullptr;
    OpenMap();
    if (GetParam() == Shot::Difficulty) {
        Tap(2);  // level 3, won on normal
        StepSeconds(0.3f);
    }
    world->hooks().render = render;
    Step();
    SDL_Surface* frame = graphics->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testing_support::MatchesGolden(frame, kGolden[static_cast<int>(GetParam())],
                                               {.channelTolerance = 12, .maxDifferentFraction = 0.005}));
    SDL_FreeSurface(frame);
}

INSTANTIATE_TEST_SUITE_P(Screens, MapGolden, ::testing::Values(Shot::Map, Shot::Difficulty, Shot::CheckIn),
                         [](const auto& info) { return std::string(kCase[static_cast<int>(info.param)]); });

}  // namespace
