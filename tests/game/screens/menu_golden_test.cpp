// The menu and the settings popup as a player sees them, through SDL's software renderer at a 16:9 and a 4:3
// window, compared with reviewed pictures under tests/golden/ (refresh with --update-golden); and the moving
// background, which must cover the picture's whole width at every moment.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/SpriteRenderer.hpp"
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

// The menu's background layers sway and drift; none may ever uncover the layer behind it at the picture's sides
// (a swaying band exactly as wide as the view showed the sky in a sliver at one edge and then the other).
class MenuBackgroundMotion : public presentation_test::PresentationWorld {
protected:
    void TearDown() override {
        PresentationWorld::TearDown();
        graphics.reset();
    }
    engine::testing::TempDir rasterCache;
    std::unique_ptr<engine::Graphics> graphics;
};

TEST_F(MenuBackgroundMotion, EveryLayerCoversTheWholeWidthWhileItMoves) {
    graphics = std::make_unique<engine::Graphics>(engine::SdlRenderBackend::ForSurface(640, 360));
    graphics->textures().SetDiskCacheDir(rasterCache.path().string());
    graphics->OnResize();
    engine::Input::SetScreenSize(640, 360);
    graphics->Install(*world);
    content::RegisterMenuContent();
    world->LoadSceneNow("Menu");
    world->hooks().render = nullptr;  // only the layers' places matter
    Step();
    engine::GameObject* bg = world->Find("Background");
    ASSERT_NE(bg, nullptr);
    constexpr float kHalfView = 9.6f;  // camera size 5.4 at 16:9
    float worstGap = 0;
    std::string worstLayer;
    for (int frame = 0; frame < 60 * 17; frame += 7) {  // past the slowest sway's 16 s period
        std::map<std::string, std::vector<std::pair<float, float>>> spans;
        for (engine::Transform* child : bg->transform().children()) {
            auto* sr = child->gameObject().GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(sr, nullptr);
            const engine::RectF b = sr->bounds();
            ASSERT_FALSE(b.empty()) << child->gameObject().name();
            spans[child->gameObject().name()].emplace_back(b.x, b.x + b.w);
        }
        for (auto& [name, s] : spans) {
            std::sort(s.begin(), s.end());
            // The part of the view's width that no copy of the layer covers.
            float gap = 0, covered = -kHalfView;
            for (const auto& [from, to] : s) {
                if (from > covered) gap += std::min(from, kHalfView) - covered;
                covered = std::max(covered, std::min(to, kHalfView));
            }
            gap += kHalfView - covered;
            if (gap > worstGap) {
                worstGap = gap;
                worstLayer = name;
            }
        }
        Step(7);
    }
    // A hair is allowed where the two copies of a wrapping layer meet.
    EXPECT_LE(worstGap, 1e-3f) << worstLayer << " leaves " << worstGap * 100 << " px (1080p) of the view uncovered";
}

}  // namespace
