// Fonts from the asset folder, line wrapping, the rasterized block and its cache.
#include <gtest/gtest.h>

#include <cstddef>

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
    ASSERT_NE(inf.surface, nullptr);
    // The glyph leaves ink, not the empty box of a missing glyph: count covered pixels in the middle band.
    int covered = 0;
    for (int y = 0; y < inf.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(inf.surface->pixels) +
                                                      std::ptrdiff_t{y} * inf.surface->pitch);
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
        ASSERT_NE(r.surface, nullptr);
        EXPECT_EQ(r.lineCount, 2);
        // Where the second line's ink starts and ends.
        int first = -1, last = -1;
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(r.surface->pixels) +
                                                      std::ptrdiff_t{r.height * 3 / 4} * r.surface->pitch);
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
