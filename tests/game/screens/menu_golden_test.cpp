// The menu and the settings popup as a player sees them, through SDL's software renderer at a 16:9 and a 4:3
// window, compared with reviewed pictures under tests/golden/ (refresh with --update-golden).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/services/PresentationWorld.hpp"
#include "support/Checked.hpp"
#include "support/Golden.hpp"
#include "support/TempDir.hpp"

namespace {

struct GoldenCase {
    int w, h;
    const char* popup;  // "" for the menu alone
    const char* golden;
};

class PresentationGolden : public presentation_test::PresentationWorld,
                           public ::testing::WithParamInterface<GoldenCase> {
protected:
    void TearDown() override {
        PresentationWorld::TearDown();  // the World first: its renderers go before the Graphics
        graphics.reset();
    }
    engine::testing::TempDir rasterCache;
    std::unique_ptr<engine::Graphics> graphics;
};

TEST_P(PresentationGolden, MatchesTheReviewedPicture) {
    const GoldenCase& c = GetParam();
    graphics = std::make_unique<engine::Graphics>(engine::SdlRenderBackend::ForSurface(c.w, c.h));
    graphics->textures().SetDiskCacheDir(rasterCache.path().string());
    graphics->OnResize();
    engine::Input::SetScreenSize(c.w, c.h);
    graphics->Install(*world);
    content::RegisterMenuContent();
    world->LoadSceneNow("Menu");

    // Past the two-second loading bar, so the logo shows; only the last frame is drawn.
    auto render = world->hooks().render;
    world->hooks().render = nullptr;
    StepSeconds(2.2f);
    if (*c.popup) {
        auto popup = TheEnumManager::FromName<TheUiManager::POP_UP>(c.popup);
        ASSERT_HAS_VALUE(popup);
        TheUiManager::Instance()->ShowPopup(*popup);
        Step(5);
    }
    world->hooks().render = render;
    Step();
    SDL_Surface* frame = graphics->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, c.w);
    EXPECT_TRUE(
        testing_support::MatchesGolden(frame, c.golden, {.channelTolerance = 12, .maxDifferentFraction = 0.005}));
    SDL_FreeSurface(frame);
}

INSTANTIATE_TEST_SUITE_P(Screens, PresentationGolden,
                         ::testing::Values(GoldenCase{1280, 720, "", "presentation_menu_1280x720"},
                                           GoldenCase{1024, 768, "", "presentation_menu_1024x768"},
                                           GoldenCase{1280, 720, "setting", "presentation_setting_1280x720"},
                                           GoldenCase{1024, 768, "setting", "presentation_setting_1024x768"}),
                         [](const auto& info) { return std::string(info.param.golden).substr(13); });

}  // namespace
