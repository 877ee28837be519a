// What the renderer puts on screen, through SDL's software renderer: sprites turned, mirrored, scaled, tinted
// and stacked by order and z, a line, the bars of a 4:3 window, world text. Compared with a reviewed golden
// image; sprites and text textures made again after a device reset, and text textures shared between drawers
// and reused for new texts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/Paths.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/TextTextures.hpp"
#include "engine/text/TextRasterizer.hpp"
#include "support/Golden.hpp"
#include "support/SurfaceFixture.hpp"

namespace {

using engine::Vector3;

class PictureTest : public testing_support::SurfaceTest {
protected:
    PictureTest() : SurfaceTest(std::string(LASTLINE_SOURCE_DIR) + "/tests/engine/render/fixtures", "#2b2d42") {}
    engine::SpriteRenderer* Put(const char* sprite, Vector3 pos, float rot = 0, Vector3 scale = {1, 1, 1}) {
        auto* g = world->CreateObject(sprite);
        g->transform().SetPosition(pos);
        g->transform().SetRotation(rot);
        g->transform().SetLocalScale(scale);
        auto* r = g->AddComponent<engine::SpriteRenderer>();
        EXPECT_TRUE(r->SetSprite(sprite)) << sprite;
        return r;
    }
};

TEST_F(PictureTest, AFewSpritesInA4By3Window) {
    Open(480, 360);  // 4:3: bars above and below the 480x270 view, 25 px per unit
    // A stack of crates: lower z in front within one order.
    Put("sprites/test/crate", {-6, -3, -3});
    Put("sprites/test/crate", {-5.5f, -2.5f, -2.5f});
    Put("sprites/test/crate", {-5, -2, -2});
    // Arrows turned about their tails, one mirrored and tinted, one doubled in size.
    Put("sprites/test/arrow", {0, 2, 0}, 30);
    Put("sprites/test/arrow", {0, 2, 0}, -30, {-1, 1, 1})->color = engine::Color::FromHex("#ff4d4d");
    Put("sprites/test/arrow", {2, -2, 0}, 0, {2, 2, 1});
    // A ball above everything by sorting order, though farther back in z; one half transparent behind.
    auto* ball = Put("sprites/test/ball", {-5, -2, 5});
    ball->sortingOrder = 1;
    Put("sprites/test/ball", {6, 3, 0})->color = {1, 1, 1, 0.5f};
    auto* line = world->CreateObject("line")->AddComponent<engine::LineRenderer>();
    line->points = {{-9, 4.5f, 0}, {-3, 4.5f, 0}, {-3, 0.5f, 0}};
    line->width = 0.2f;
    line->material.color = engine::Color::FromHex("#8ad0ff");
    Step();
    SDL_Surface* frame = graphics->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testing_support::MatchesGolden(frame, "render_sprites_4x3"));
    EXPECT_EQ(graphics->textures().stats().rasterized, 3);  // one per picture, however often it is used

    // No raster is kept once uploaded: a device reset makes every picture again, from the disk cache or, without
    // one, from the SVG, and the frame is the same to the byte.
    for (bool withDisk : {true, false}) {
        SCOPED_TRACE(withDisk ? "from the disk cache" : "rasterized again");
        if (!withDisk) graphics->textures().SetDiskCacheDir("");
        const int rasterized = graphics->textures().stats().rasterized;
        graphics->textures().RecreateAll();
        Step();
        SDL_Surface* again = graphics->ReadPixels();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(std::memcmp(frame->pixels, again->pixels, static_cast<size_t>(frame->pitch) * frame->h), 0);
        EXPECT_EQ(graphics->textures().stats().rasterized, rasterized + (withDisk ? 0 : 3));
        SDL_FreeSurface(again);
    }
    SDL_FreeSurface(frame);
}

TEST_F(PictureTest, WorldTextSitsOnItsAnchorAndTakesItsTint) {
    engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);  // the fonts the build copies
    Open(480, 270);                                    // 25 px per unit
    struct Label {
        const char* text = "";
        Vector3 pos;
        engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter;
        const char* colour = "";
        float rotation = 0;
    };
    const Label labels[] = {
        {"-25", {-4, 2, 0}, engine::TextAnchor::MiddleCenter, "#ff4d4d", 0},
        {"LEFT", {-9, -1, 0}, engine::TextAnchor::UpperLeft, "#ffffff", 0},
        {"two\nlines", {4, -1, 0}, engine::TextAnchor::LowerRight, "#f2c14e", 15},
    };
    std::vector<engine::TextMesh*> meshes;
    for (const Label& l : labels) {
        auto* g = world->CreateObject(l.text);
        g->transform().SetPosition(l.pos);
        g->transform().SetRotation(l.rotation);
        auto* t = g->AddComponent<engine::TextMesh>();
        t->text = l.text;
        t->characterSize = 0.8f;
        t->anchor = l.anchor;
        t->color = engine::Color::FromHex(l.colour);
        meshes.push_back(t);
    }
    Step();
    // One line is characterSize tall; two lines twice that.
    EXPECT_NEAR(meshes[0]->size().y, 0.8f, 0.05f);
    EXPECT_NEAR(meshes[2]->size().y, 1.6f, 0.1f);
    SDL_Surface* frame = graphics->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testing_support::MatchesGolden(frame, "render_text_mesh"));
    SDL_FreeSurface(frame);
    // A fade does not rasterize again.
    int textures = graphics->textures().stats().textures;
    meshes[0]->color.a = 0.5f;
    Step();
    EXPECT_EQ(graphics->textures().stats().textures, textures);
}

TEST_F(PictureTest, WorldTextsShareTheirRasterTexturesAndAResetMakesThemAgain) {
    engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
    Open(480, 270);
    std::vector<engine::TextMesh*> numbers;
    for (const char* text : {"-218", "-218", "-7"}) {
        auto* g = world->CreateObject(text);
        g->transform().SetPosition({static_cast<float>(numbers.size()) * 5 - 5, 0, 0});
        auto* t = g->AddComponent<engine::TextMesh>();
        t->text = text;
        t->characterSize = 0.8f;
        numbers.push_back(t);
    }
    Step();
    EXPECT_EQ(engine::TextTextures::count(), 2u);  // one a raster, however many draw it
    EXPECT_EQ(graphics->textures().stats().textures, 2);
    EXPECT_EQ(engine::TextRasterizer::heldPixelCount(), 0u);  // the textures hold the pixels, nothing else
    SDL_Surface* before = graphics->ReadPixels();
    ASSERT_NE(before, nullptr);

    // A changed number takes the texture its new value has; the unused one goes some frames later.
    numbers[2]->text = "-218";
    Step(200);
    EXPECT_EQ(engine::TextTextures::count(), 1u);
    // "-7" comes back after its texture went: its raster, let go at the first upload, is rendered again and
    // shows the same picture.
    numbers[2]->text = "-7";
    Step();
    SDL_Surface* redrawn = graphics->ReadPixels();
    ASSERT_NE(redrawn, nullptr);
    EXPECT_EQ(std::memcmp(before->pixels, redrawn->pixels, static_cast<size_t>(before->pitch) * before->h), 0);
    SDL_FreeSurface(redrawn);

    // A device reset loses the pixels; the next frame has them again (rendered again: no copy was kept), and the
    // same picture.
    graphics->textures().RecreateAll();
    Step();
    SDL_Surface* after = graphics->ReadPixels();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(std::memcmp(before->pixels, after->pixels, static_cast<size_t>(before->pitch) * before->h), 0);
    EXPECT_EQ(engine::TextRasterizer::heldPixelCount(), 0u);
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
}

// A text not drawn lately takes a spare texture of its size, which must then show the new text's pixels, not the
// old one's: the frame equals the frame drawn with a texture made for it.
TEST_F(PictureTest, ANewTextTakesASpareTextureOfItsSizeAndShowsItsOwnText) {
    engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
    Open(480, 270);
    auto* number = world->CreateObject("number")->AddComponent<engine::TextMesh>();
    number->characterSize = 0.8f;
    number->text = "-218";
    Step();
    number->text = "-345";  // "-218"'s texture goes spare 120 frames after its last draw
    Step(200);
    ASSERT_EQ(engine::TextTextures::spareCount(), 1u);
    const int made = graphics->textures().stats().textures;
    number->text = "-679";  // the digits are all of one width: the spare one's size
    Step();
    EXPECT_EQ(engine::TextTextures::spareCount(), 0u);
    EXPECT_EQ(graphics->textures().stats().textures, made);
    SDL_Surface* refilled = graphics->ReadPixels();
    ASSERT_NE(refilled, nullptr);

    engine::TextTextures::Forget();
    Step();
    SDL_Surface* fresh = graphics->ReadPixels();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::memcmp(refilled->pixels, fresh->pixels, static_cast<size_t>(fresh->pitch) * fresh->h), 0);
    SDL_FreeSurface(refilled);
    SDL_FreeSurface(fresh);
}

// A new World counts its frames from 0 again while the Graphics and its text textures stay: the textures of the
// old World's texts must still go spare on time, not once the new count has passed the old one.
TEST_F(PictureTest, TextTexturesGoSpareOnTimeInANewWorld) {
    engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
    Open(480, 270);
    auto* number = world->CreateObject("number")->AddComponent<engine::TextMesh>();
    number->characterSize = 0.8f;
    number->text = "-218";
    Step(600);

    NewWorld();
    graphics->Install(*world);
    auto* cam = world->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    auto* other = world->CreateObject("number")->AddComponent<engine::TextMesh>();
    other->characterSize = 0.8f;
    other->text = "-345";
    Step(200);
    EXPECT_EQ(engine::TextTextures::count(), 1u);  // only "-345" is drawn
    EXPECT_EQ(engine::TextTextures::spareCount(), 1u);
}

}  // namespace
