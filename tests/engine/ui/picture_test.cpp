// The UI drawn by SDL's software renderer into a surface: colours, button looks, text and clipping, read
// back pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <new>

#include "UiFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/RectMask.hpp"

using namespace engine;

namespace {

class Picture : public testing_support::UiTest {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        UiTest::SetUp();
        graphics = std::make_unique<Graphics>(SdlRenderBackend::ForSurface(480, 270));
        graphics->Install(*world);
        GameObject* cam = world->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->backgroundColor = Color::black();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        UiTest::TearDown();
        UiRenderer::ForgetTextures();
        graphics.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Draws a frame and returns the pixel at window (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y) {
        SDL_Surface* s = graphics->ReadPixels();
        EXPECT_NE(s, nullptr);
        if (!s) return 0;
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + std::ptrdiff_t{y} * s->pitch + std::ptrdiff_t{x} * 4;
        uint32_t rgb = (p[0] << 16) | (p[1] << 8) | p[2];
        SDL_FreeSurface(s);
        return rgb;
    }
    int CountBright(int x0, int y0, int x1, int y1) {
        SDL_Surface* s = graphics->ReadPixels();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p =
                    static_cast<const uint8_t*>(s->pixels) + std::ptrdiff_t{y} * s->pitch + std::ptrdiff_t{x} * 4;
                if (p[0] > 160 && p[1] > 160 && p[2] > 160) ++n;
            }
        SDL_FreeSurface(s);
        return n;
    }
    std::unique_ptr<Graphics> graphics;
    Canvas* canvas = nullptr;
};

TEST_F(Picture, ImagesFillTheirRectsInSiblingOrderAndFillFromTheLeft) {
    // At 480x270 one canvas unit is a quarter pixel: a 400x200 panel is 100x50 px in the middle.
    Image* panel = ImageAt(&canvas->gameObject(), "panel", {0, 0}, {400, 200});
    panel->color = Color::FromHex("#2a2633");
    Image* bar = ImageAt(&panel->gameObject(), "bar", {0, 0}, {400, 40});
    bar->color = Color::FromHex("#ff0000");
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.5f;
    Step();
    EXPECT_EQ(Pixel(240, 135 - 20), 0x2a2633u);  // panel above the bar
    EXPECT_EQ(Pixel(200, 135), 0xff0000u);       // the filled left half
    EXPECT_EQ(Pixel(280, 135), 0x2a2633u);       // the empty right half shows the panel
    EXPECT_EQ(Pixel(20, 20), 0x000000u);         // outside: the camera's background
}

TEST_F(Picture, ButtonLooksAreDrawnOverTheColourGameCodeGave) {
    Button* b = ButtonAt(&canvas->gameObject(), "b", {0, 0}, {400, 200}, nullptr);
    Image* img = b->gameObject().GetComponent<Image>();
    img->color = Color::FromHex("#f2c14e");
    input->Press({240, 135});
    Step();
    uint32_t pressed = Pixel(240, 135);
    EXPECT_LT((pressed >> 16) & 0xff, 0xf2u);
    // 4 canvas units down is one pixel here: the top row of the button moved down by one.
    EXPECT_EQ(Pixel(240, 110), 0x000000u);
    EXPECT_NE(Pixel(240, 111), 0x000000u);
    EXPECT_EQ(img->color, Color::FromHex("#f2c14e"));
    input->Release();
    Step();
    EXPECT_GT((Pixel(240, 120) >> 8) & 0xff, 0xc1u);  // the mouse rests on it: the hover look is lighter
    input->Move({10, 10});
    Step();
    EXPECT_EQ(Pixel(240, 110), 0xf2c14eu);  // at rest it is exactly the colour game code gave it
}

TEST_F(Picture, TextAndTheInfinitySignLeaveInk) {
    Image* panel = ImageAt(&canvas->gameObject(), "panel", {0, 0}, {1200, 400});
    panel->color = Color::black();
    Text* t = Element(&panel->gameObject(), "count", {0, 0}, {1200, 400})->AddComponent<Text>();
    t->text = "\u221E";
    t->fontSize = 200;
    t->fontStyle = FontFace::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    Step();
    int ink = CountBright(90, 85, 390, 185);
    EXPECT_GT(ink, 150);
    // Centred: about as much ink left of the middle as right of it.
    int left = CountBright(90, 85, 240, 185), right = CountBright(240, 85, 390, 185);
    EXPECT_NEAR(left, right, ink / 5.0);
}

// Text keeps its textures between frames. A Graphics made after another one, even at the very same address,
// owns none of them: the text must be drawn again from its own cache, not from the first one's freed textures.
TEST_F(Picture, TextSurvivesANewGraphicsAtTheSameAddress) {
    Image* panel = ImageAt(&canvas->gameObject(), "panel", {0, 0}, {1200, 400});
    panel->color = Color::black();
    Text* t = Element(&panel->gameObject(), "label", {0, 0}, {1200, 400})->AddComponent<Text>();
    t->text = "WAVE 1";
    t->fontSize = 160;
    t->alignment = TextAnchor::MiddleCenter;
    Step();
    const int before = CountBright(90, 85, 390, 185);
    ASSERT_GT(before, 100);
    // No ForgetTextures here: that is what a second scene set-up in a real run never calls.
    Graphics* g = graphics.release();
    g->~Graphics();
    new (g) Graphics(SdlRenderBackend::ForSurface(480, 270));
    graphics.reset(g);
    graphics->Install(*world);
    // The new cache already holds pictures of its own, as a scene's sprites would be.
    SDL_Surface* filler = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(graphics->textures().CreateFromSurface(filler, "filler"), nullptr);
    SDL_FreeSurface(filler);
    Step();
    EXPECT_EQ(CountBright(90, 85, 390, 185), before);
}

TEST_F(Picture, ScrollContentIsClippedToItsViewport) {
    GameObject* view = &ImageAt(&canvas->gameObject(), "view", {0, 0}, {400, 400})->gameObject();
    view->GetComponent<Image>()->color = Color::FromHex("#0000ff");
    view->AddComponent<RectMask>();
    Image* tall = ImageAt(view, "tall", {0, 0}, {200, 1000});
    tall->color = Color::FromHex("#00ff00");
    Step();
    EXPECT_EQ(Pixel(240, 135), 0x00ff00u);
    EXPECT_EQ(Pixel(240, 135 - 45), 0x00ff00u);  // inside the view
    EXPECT_EQ(Pixel(240, 135 - 60), 0x000000u);  // beyond it: clipped
}

}  // namespace
