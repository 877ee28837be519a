// Fonts from the asset folder, line wrapping, the rasterized block and its cache.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/platform/Paths.hpp"
#include "engine/text/FontCache.hpp"
#include "engine/text/TextRasterizer.hpp"

using namespace engine;

namespace {
class Text : public ::testing::Test {
protected:
    void SetUp() override { Paths::SetAssetDir(LASTLINE_TEST_ASSETS); }
};
}  // namespace

// A size asked for every frame stays open; one left unasked for kKeepFrames sweeps is closed, and opens again
// with the same metrics when it is asked for once more.
TEST_F(Text, FontSizesNoLongerAskedForAreClosed) {
    FontCache::Clear();
    Font* kept = FontCache::Get(FontFace::Regular, 24);
    Font* passing = FontCache::Get(FontFace::Regular, 57);
    ASSERT_TRUE(kept && passing);
    const int width = passing->MeasureWidth("Last wave");
    EXPECT_EQ(FontCache::size(), 2u);
    for (uint64_t i = 0; i < FontCache::kKeepFrames; ++i) {
        EXPECT_EQ(FontCache::Get(FontFace::Regular, 24), kept);
        FontCache::Sweep();
    }
    EXPECT_EQ(FontCache::size(), 2u) << "kKeepFrames sweeps unasked are not yet too many";
    FontCache::Sweep();
    EXPECT_EQ(FontCache::size(), 1u);
    EXPECT_EQ(FontCache::Get(FontFace::Regular, 24), kept);
    Font* again = FontCache::Get(FontFace::Regular, 57);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->MeasureWidth("Last wave"), width);
    EXPECT_EQ(FontCache::size(), 2u);
}

TEST_F(Text, BothFacesOpenAndDrawInfinity) {
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        Font* font = FontCache::Get(face, 32);
        ASSERT_NE(font, nullptr) << FontFacePath(face);
        EXPECT_TRUE(font->HasGlyph(0x221E));  // ∞
        EXPECT_EQ(FontCache::Get(face, 32), font);
    }
    TextStyle style;
    style.pixelSize = 40;
    const RenderedText& inf = TextRasterizer::Render("\u221E", style);
    SDL_Surface* pixels = TextRasterizer::Pixels(inf);
    ASSERT_NE(pixels, nullptr);
    // The glyph leaves ink, not the empty box of a missing glyph: count covered pixels in the middle band.
    int covered = 0;
    for (int y = 0; y < inf.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) +
                                                      std::ptrdiff_t{y} * pixels->pitch);
        for (int x = 0; x < inf.width; ++x)
            if ((row[x] >> 24) > 128) ++covered;
    }
    EXPECT_GT(covered, 40);
    EXPECT_GT(inf.width, inf.height / 2);  // the sign is wider than tall
}

TEST_F(Text, WrapsAtSpacesAndBreaksLongWords) {
    Font* font = FontCache::Get(FontFace::Regular, 20);
    ASSERT_NE(font, nullptr);
    int word = font->MeasureWidth("zombie");
    auto lines = TextRasterizer::WrapLines(*font, "zombie zombie zombie", font->MeasureWidth("zombie zombie"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "zombie zombie");
    EXPECT_EQ(lines[1], "zombie");

    EXPECT_EQ(TextRasterizer::WrapLines(*font, "one\ntwo", 0), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(TextRasterizer::WrapLines(*font, "zombie zombie", 0).size(), 1u);

    auto broken = TextRasterizer::WrapLines(*font, "zombiezombiezombie", word);
    ASSERT_GE(broken.size(), 3u);
    for (const std::string& l : broken)
        EXPECT_LE(font->MeasureWidth(l), word);
}

TEST_F(Text, AlignmentPlacesShortLinesInsideTheBlock) {
    TextStyle style;
    style.pixelSize = 20;
    for (HorizontalAlign a : {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right}) {
        style.align = a;
        const RenderedText& r = TextRasterizer::Render("WWWWWWWW\nW", style);
        SDL_Surface* pixels = TextRasterizer::Pixels(r);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(r.lineCount, 2);
        // Where the second line's ink starts and ends.
        int first = -1, last = -1;
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) +
                                                      std::ptrdiff_t{r.height * 3 / 4} * pixels->pitch);
        for (int x = 0; x < r.width; ++x)
            if ((row[x] >> 24) > 64) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0);
        if (a == HorizontalAlign::Left) {
            EXPECT_LT(first, r.width / 4);
        } else if (a == HorizontalAlign::Center) {
            EXPECT_GT(first, r.width / 4);
            EXPECT_LT(last, r.width * 3 / 4);
        } else {
            EXPECT_GT(last, r.width * 3 / 4);
        }
    }
}

TEST_F(Text, CacheReturnsTheSameBlockAndEvictsOldEntries) {
    TextRasterizer::Clear();
    TextStyle style;
    const RenderedText& a = TextRasterizer::Render("Wave 1", style);
    EXPECT_EQ(&TextRasterizer::Render("Wave 1", style), &a);
    TextStyle bold = style;
    bold.face = FontFace::Bold;
    EXPECT_NE(TextRasterizer::Render("Wave 1", bold).serial, a.serial);

    TextRasterizer::SetCapacity(8);
    for (int i = 0; i < 40; ++i) {
        TextRasterizer::NextFrame();
        TextRasterizer::Render("n" + std::to_string(i), style);
    }
    EXPECT_LE(TextRasterizer::cachedCount(), 9u);
    TextRasterizer::SetCapacity(512);
}

// Pixels let go once a texture has them are rendered again on demand, the same to the byte, and the layout the
// drawers placed the text with does not move. Texts of several lines, wrapped, aligned and spaced below one (the
// lines' merge), in both faces; an empty text has no pixels to give.
TEST_F(Text, DroppedPixelsComeBackTheSame) {
    TextRasterizer::Clear();
    struct Case {
        const char* text = nullptr;
        TextStyle style;
    };
    const Case cases[] = {
        {"-218", {FontFace::Bold, 24, 0, HorizontalAlign::Center, 1.0f}},
        {"WAVE 45\nBoss incoming", {FontFace::Regular, 30, 0, HorizontalAlign::Right, 0.7f}},
        {"a long line that the width wraps into three", {FontFace::Regular, 18, 120, HorizontalAlign::Left, 1.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RenderedText& r = TextRasterizer::Render(c.text, c.style);
        SDL_Surface* first = TextRasterizer::Pixels(r);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->w, r.width);
        ASSERT_EQ(first->h, r.height);
        const size_t bytes = static_cast<size_t>(first->pitch) * static_cast<size_t>(first->h);
        const std::vector<unsigned char> before(static_cast<unsigned char*>(first->pixels),
                                                static_cast<unsigned char*>(first->pixels) + bytes);
        const int width = r.width, height = r.height, lines = r.lineCount;
        const uint64_t serial = r.serial;

        TextRasterizer::DropPixels(r);
        EXPECT_EQ(TextRasterizer::heldPixelCount(), 0u);
        EXPECT_EQ(TextRasterizer::heldPixelBytes(), 0u);
        // Asking for the text again keeps its layout and does not render it.
        const RenderedText& again = TextRasterizer::Render(c.text, c.style);
        EXPECT_EQ(&again, &r);
        EXPECT_EQ(TextRasterizer::heldPixelCount(), 0u);
        EXPECT_EQ(std::tie(again.width, again.height, again.lineCount, again.serial),
                  std::tie(width, height, lines, serial));

        SDL_Surface* second = TextRasterizer::Pixels(again);
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(static_cast<size_t>(second->pitch) * static_cast<size_t>(second->h), bytes);
        EXPECT_EQ(std::memcmp(second->pixels, before.data(), bytes), 0);
        EXPECT_EQ(TextRasterizer::heldPixelBytes(), bytes);
        TextRasterizer::DropPixels(again);
    }
    const RenderedText& empty = TextRasterizer::Render("", TextStyle{});
    EXPECT_FALSE(empty.drawable());
    EXPECT_EQ(TextRasterizer::Pixels(empty), nullptr);
}
