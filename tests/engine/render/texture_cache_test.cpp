// The cache of rasterized sprites: pixels made on first draw, one rasterization per key, a new one when the
// source changes, the disk cache on a warm start, density changes, device resets, and the SVG header reader.
// Also the draw list's side of a first draw: the source rectangle comes from the picture as it was made.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <cstring>
#include <sys/stat.h>
#include <fstream>

#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/TextureCache.hpp"
#include "support/Checked.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::ReadSvgInfo;
using engine::TextureCache;

TEST(SvgInfo, ReadsSizeAndViewBox) {
    struct Case {
        const char* svg;
        bool ok;
        float w, h, minX, minY;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="96" viewBox="0 0 240 96">)", true, 240, 96, 0,
         0},
        {R"(<?xml version="1.0"?><svg viewBox="-33,-77,70,82" >)", true, 70, 82, -33, -77},
        {R"(<svg width="50px" height='20px'>)", true, 50, 20, 0, 0},
        {R"(<svg stroke-width="4" width="100%" viewBox="0 0 10 20">)", true, 10, 20, 0, 0},
        {R"(<svg width="10">)", false, 0, 0, 0, 0},
        {R"(<html></html>)", false, 0, 0, 0, 0},
        // Sizes no picture can have are refused, not turned into a huge (or no) picture.
        {R"(<svg width="1e30" height="20" viewBox="0 0 10 20">)", false, 0, 0, 0, 0},
        {R"(<svg width="10" height="inf">)", false, 0, 0, 0, 0},
        {R"(<svg width="nan" height="10" viewBox="0 0 10 10">)", false, 0, 0, 0, 0},
        {R"(<svg width="-5" height="10" viewBox="0 0 10 10">)", false, 0, 0, 0, 0},
        {R"(<svg width="5000" height="10">)", false, 0, 0, 0, 0},
        {R"(<svg viewBox="0 0 nan 10">)", false, 0, 0, 0, 0},
        {R"(<svg viewBox="0 0 inf 10">)", false, 0, 0, 0, 0},
        {R"(<svg viewBox="0 0 1e30 1e30">)", false, 0, 0, 0, 0},
        {R"(<svg width="10" height="10" viewBox="0 0 10">)", false, 0, 0, 0, 0},
        // Under a pixel, or a viewBox so small its pivot leaves the floats (found by the fuzzer).
        {R"(<svg viewBox="2 -8 9e-8 9">)", false, 0, 0, 0, 0},
        {R"(<svg width="0.5" height="10">)", false, 0, 0, 0, 0},
        {R"(<svg width="10" height="10" viewBox="1e6 0 1e-30 1">)", false, 0, 0, 0, 0},
        {R"(<svg width="1" height="1" viewBox="0 0 0.001 0.001">)", true, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        engine::SvgInfo info = ReadSvgInfo(c.svg);
        EXPECT_EQ(info.ok, c.ok);
        EXPECT_EQ(info.problem.empty(), c.ok) << info.problem;
        if (!c.ok) continue;
        EXPECT_FLOAT_EQ(info.width, c.w);
        EXPECT_FLOAT_EQ(info.height, c.h);
        EXPECT_FLOAT_EQ(info.minX, c.minX);
        EXPECT_FLOAT_EQ(info.minY, c.minY);
    }
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        _oldAssets = engine::Paths::AssetDir();
        engine::Paths::SetAssetDir(assets.path().string());
        std::filesystem::create_directories(assets.path() / "sprites" / "test");
        Write("sprites/test/dot.svg", Dot("#ff0000"));
        Write("sprites/test/joint.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="70" height="82" viewBox="-33 -77 70 82">)"
              R"(<rect x="-33" y="-77" width="70" height="82" fill="#00ff00"/></svg>)");
        backend = engine::SdlRenderBackend::ForSurface(64, 64);
        ASSERT_TRUE(backend);
    }
    void TearDown() override { engine::Paths::SetAssetDir(_oldAssets); }

    static std::string Dot(const char* colour) {
        return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)") +
               "<rect width=\"40\" height=\"20\" fill=\"" + colour + "\"/></svg>";
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(assets.path() / rel, std::ios::binary) << text;
    }
    // Trimming as a window's cache does it (the surface backend's own cache does not trim).
    std::unique_ptr<TextureCache> MakeCache() {
        auto c = std::make_unique<TextureCache>(*backend);
        c->SetDiskCacheDir(disk.path().string());
        c->SetTrimming(true);
        return c;
    }
    // What the draw list does the first time it draws a sprite.
    static const engine::Sprite* Drawn(TextureCache& cache, const engine::Sprite* s) {
        if (s) cache.Realize(*s->texture);
        return s;
    }
    static uint32_t PixelAt(SDL_Surface* s, int x, int y) {
        return static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    }

    engine::testing::TempDir assets, disk;
    std::unique_ptr<engine::SdlRenderBackend> backend;

private:
    std::string _oldAssets;
};

TEST_F(TextureCacheTest, ASpriteIsRasterizedWhenFirstDrawnNotWhenLoaded) {
    auto cache = MakeCache();
    const engine::Sprite* s = cache->GetSprite("sprites/test/dot");
    ASSERT_TRUE(s);
    // Loaded: sizes for layout, no pixels yet.
    EXPECT_EQ(s->texture->width, 40);
    EXPECT_FLOAT_EQ(s->texture->density, 1);
    EXPECT_EQ(s->texture->native, nullptr);
    EXPECT_EQ(s->texture->pendingIn, cache.get());
    EXPECT_EQ(cache->stats().rasterized, 0);
    cache->SetDensity(2);  // a resize before the first draw still rasterizes nothing, but sizes follow
    EXPECT_EQ(s->texture->width, 80);
    EXPECT_EQ(cache->stats().rasterized, 0);

    Drawn(*cache, s);
    EXPECT_EQ(cache->stats().rasterized, 1);
    EXPECT_EQ(s->texture->width, 80);
    EXPECT_NE(s->texture->native, nullptr);
    EXPECT_EQ(s->texture->pendingIn, nullptr);
    Drawn(*cache, s);  // drawn again: nothing more
    EXPECT_EQ(cache->stats().rasterized, 1);
}

TEST_F(TextureCacheTest, PendingPicturesAreMadeInTheBackgroundAtLeastOneACall) {
    auto cache = MakeCache();
    const engine::Sprite* dot = cache->GetSprite("sprites/test/dot");
    const engine::Sprite* joint = cache->GetSprite("sprites/test/joint");
    ASSERT_TRUE(dot && joint);
    EXPECT_EQ(cache->pendingCount(), 2u);
    cache->RealizeSome(0);  // no time to spare still makes progress
    EXPECT_EQ(cache->pendingCount(), 1u);
    EXPECT_EQ(cache->stats().rasterized, 1);
    cache->RealizeSome(10);
    EXPECT_EQ(cache->pendingCount(), 0u);
    EXPECT_EQ(cache->stats().rasterized, 2);
    EXPECT_NE(dot->texture->native, nullptr);
    EXPECT_NE(joint->texture->native, nullptr);
    cache->RealizeSome(10);  // nothing left: nothing done
    EXPECT_EQ(cache->stats().rasterized, 2);
}

TEST_F(TextureCacheTest, PicturesMadeTogetherMatchPicturesMadeOneByOne) {
    Write("sprites/test/blue.svg", Dot("#0000ff"));
    const char* names[] = {"sprites/test/dot", "sprites/test/joint", "sprites/test/blue"};
    engine::testing::TempDir otherDisk;
    auto together = MakeCache();
    std::vector<const engine::Texture*> textures;
    for (const char* n : names)
        textures.push_back(together->GetSprite(n)->texture);
    textures.push_back(textures[0]);  // drawn twice in the frame
    together->Prepare(textures);
    EXPECT_EQ(together->stats().rasterized, 0);  // made, not yet used
    for (const engine::Texture* t : textures)
        together->Realize(*t);
    EXPECT_EQ(together->stats().rasterized, 3);
    EXPECT_EQ(together->stats().madeAhead, 3);
    EXPECT_EQ(together->pendingCount(), 0u);

    auto alone = MakeCache();
    alone->SetDiskCacheDir(otherDisk.path().string());
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        const engine::Sprite* s = Drawn(*alone, alone->GetSprite(names[i]));
        EXPECT_EQ(s->texture->width, textures[i]->width);
        EXPECT_EQ(s->texture->held, textures[i]->held);
    }
    // What each wrote to its disk cache is the same picture, byte for byte, under the same names.
    size_t files = 0;
    for (const auto& f : std::filesystem::directory_iterator(disk.path())) {
        SCOPED_TRACE(f.path().filename().string());
        const auto other = otherDisk.path() / f.path().filename();
        ASSERT_TRUE(std::filesystem::exists(other));
        EXPECT_EQ(engine::ReadFile(f.path().string()), engine::ReadFile(other.string()));
        ++files;
    }
    EXPECT_EQ(files, 3u);
}

TEST_F(TextureCacheTest, OneRasterizationPerKeyAndANewOneWhenTheSourceChanges) {
    auto cache = MakeCache();
    const engine::Sprite* a = Drawn(*cache, cache->GetSprite("sprites/test/dot"));
    const engine::Sprite* b = Drawn(*cache, cache->GetSprite("sprites/test/dot.svg"));  // the same file
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_EQ(cache->stats().rasterized, 1);
    EXPECT_EQ(a->texture->width, 40);
    EXPECT_FLOAT_EQ(a->worldSize().x, 0.4f);
    EXPECT_NE(a->texture->native, nullptr);

    // Asking the raster layer for the same source, size and bytes reads the disk cache; other bytes (a new
    // version of the art) or another size rasterize again.
    std::string bytes = Dot("#ff0000");
    EXPECT_TRUE(cache->MakeRaster("sprites/test/dot.svg", bytes, 40, 20));
    EXPECT_EQ(cache->stats().rasterized, 1);
    EXPECT_EQ(cache->stats().diskHits, 1);
    TextureCache::Raster blue = cache->MakeRaster("sprites/test/dot.svg", Dot("#0000ff"), 40, 20);
    EXPECT_EQ(cache->stats().rasterized, 2);
    ASSERT_TRUE(blue);
    EXPECT_EQ(PixelAt(blue.surface, 20, 10), SDL_MapRGBA(blue.surface->format, 0, 0, 255, 255));
    cache->MakeRaster("sprites/test/dot.svg", bytes, 80, 40);
    EXPECT_EQ(cache->stats().rasterized, 3);
}

TEST_F(TextureCacheTest, AWarmStartReadsTheDiskCacheInsteadOfRasterizing) {
    {
        auto cold = MakeCache();
        ASSERT_TRUE(Drawn(*cold, cold->GetSprite("sprites/test/dot")));
        EXPECT_EQ(cold->stats().rasterized, 1);
    }
    auto warm = MakeCache();
    const engine::Sprite* s = Drawn(*warm, warm->GetSprite("sprites/test/dot"));
    ASSERT_TRUE(s);
    EXPECT_EQ(warm->stats().rasterized, 0);
    EXPECT_EQ(warm->stats().diskHits, 1);
    EXPECT_EQ(s->texture->width, 40);

    // Changed art misses the disk cache, whatever file name the old raster has.
    Write("sprites/test/dot.svg", Dot("#00ff00"));
    auto changed = MakeCache();
    ASSERT_TRUE(Drawn(*changed, changed->GetSprite("sprites/test/dot")));
    EXPECT_EQ(changed->stats().rasterized, 1);
    EXPECT_EQ(changed->stats().diskHits, 0);
}

// A cache file that is not this picture's raster is a miss: the picture is made again and the file written anew,
// which the next start reads. Bytes flipped on the disk are caught by the file's digest (not drawn as they are);
// a named pipe left at the file's name would make a blocking read wait for a writer before the first frame.
TEST_F(TextureCacheTest, ASpoiltDiskRasterIsMadeAgain) {
    {
        auto cold = MakeCache();
        ASSERT_TRUE(Drawn(*cold, cold->GetSprite("sprites/test/dot")));
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(disk.path()))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    const std::filesystem::path file = files[0];
    auto flipAByte = [&] {
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        bytes[bytes.size() - 5] ^= 0x40;  // one pixel's colour
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    auto putAPipe = [&] {
        std::filesystem::remove(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << std::strerror(errno);
    };
    const struct {
        const char* what;
        std::function<void()> spoil;
        bool loggedAsDamaged;
    } cases[] = {{"a byte flipped", flipAByte, true}, {"a named pipe", putAPipe, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        engine::LogCapture log;
        auto warm = MakeCache();
        ASSERT_TRUE(Drawn(*warm, warm->GetSprite("sprites/test/dot")));
        EXPECT_EQ(warm->stats().diskHits, 0);
        EXPECT_EQ(warm->stats().rasterized, 1);
        EXPECT_EQ(log.Contains({file.filename().string(), "damaged", "made again"}), c.loggedAsDamaged);
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        auto next = MakeCache();
        ASSERT_TRUE(Drawn(*next, next->GetSprite("sprites/test/dot")));
        EXPECT_EQ(next->stats().diskHits, 1);
    }
}

// A sprite whose header gives an impossible size is left out, and the log names the file and the problem.
TEST_F(TextureCacheTest, AnAbsurdSvgSizeIsRefusedNamingTheFile) {
    Write("sprites/test/huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e30" height="1e30"></svg>)");
    auto cache = MakeCache();
    engine::LogCapture log;
    EXPECT_EQ(cache->GetSprite("sprites/test/huge"), nullptr);
    EXPECT_TRUE(log.Contains({"sprites/test/huge.svg", "width", "1e30"}));
}

// Nothing is kept in memory once uploaded: a change back to a density made before, or a device reset, reads the
// disk cache, and without one rasterizes again.
TEST_F(TextureCacheTest, DensityChangesAndDeviceResetsMakeThePicturesAgain) {
    for (bool withDisk : {true, false}) {
        SCOPED_TRACE(withDisk ? "with the disk cache" : "without a disk cache");
        auto cache = MakeCache();
        if (!withDisk) cache->SetDiskCacheDir("");
        const engine::Sprite* s = Drawn(*cache, cache->GetSprite("sprites/test/dot"));
        ASSERT_TRUE(s);
        cache->SetDensity(2);  // a 4K window
        EXPECT_EQ(s->texture->width, 80);
        EXPECT_FLOAT_EQ(s->texture->density, 2);
        EXPECT_FLOAT_EQ(s->worldSize().x, 0.4f);  // the same size in the world
        EXPECT_FLOAT_EQ(s->sourceRect().w, 80);
        EXPECT_EQ(cache->stats().rasterized, 2);
        cache->SetDensity(1);  // back to a size made before
        EXPECT_EQ(s->texture->width, 40);
        EXPECT_EQ(cache->stats().rasterized, withDisk ? 2 : 3);
        EXPECT_EQ(cache->stats().diskHits, withDisk ? 1 : 0);

        uint32_t gen = s->texture->generation;
        cache->RecreateAll();
        EXPECT_GT(s->texture->generation, gen);
        EXPECT_NE(s->texture->native, nullptr);
        EXPECT_EQ(s->texture->width, 40);
        EXPECT_EQ(cache->stats().rasterized, withDisk ? 2 : 4);
        EXPECT_EQ(cache->stats().diskHits, withDisk ? 2 : 0);
    }
    // The density is the view's own, not rounded to a step.
    const std::pair<float, float> densities[] = {{100, 1}, {66.6667f, 0.666667f}, {101, 1.01f}, {5, 0.25f}, {900, 4}};
    for (auto [ppu, density] : densities)
        EXPECT_NEAR(TextureCache::DensityFor(ppu), density, 1e-5f) << ppu;
}

// A window being dragged keeps its pictures until its size has stayed; before anything is drawn, sizes follow at
// once.
TEST_F(TextureCacheTest, ANewDensityWaitsForTheSizeToSettleOnceSomethingIsDrawn) {
    auto cache = MakeCache();
    const engine::Sprite* s = cache->GetSprite("sprites/test/dot");
    cache->WantDensity(0.5f);  // nothing made yet: at once
    EXPECT_EQ(s->texture->width, 20);
    Drawn(*cache, s);
    EXPECT_EQ(cache->stats().rasterized, 1);
    for (float d : {0.6f, 0.7f, 0.8f}) {  // a drag: every step waits, none rasterizes
        cache->WantDensity(d);
        cache->RealizeSome(0);
    }
    EXPECT_EQ(s->texture->width, 20);
    EXPECT_EQ(cache->stats().rasterized, 1);
    SDL_Delay(static_cast<Uint32>(TextureCache::kSettleSeconds * 1000) + 50);
    cache->RealizeSome(0);
    EXPECT_EQ(s->texture->width, 32);  // the last size asked for, made once
    EXPECT_FLOAT_EQ(cache->density(), 0.8f);
    EXPECT_EQ(cache->stats().rasterized, 2);
    cache->WantDensity(0.8f);  // the size it has: nothing waits
    SDL_Delay(static_cast<Uint32>(TextureCache::kSettleSeconds * 1000) + 50);
    cache->RealizeSome(0);
    EXPECT_EQ(cache->stats().rasterized, 2);
}

// A raster holds only the box of its drawn pixels and one transparent pixel round it; a warm start reads the same
// box back, and a picture with nothing to trim holds all of itself.
TEST_F(TextureCacheTest, RastersAreTrimmedToTheirDrawnPixels) {
    Write("sprites/test/island.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="-20 -10 40 20">)"
          R"(<rect x="-10" y="-6" width="12" height="9" fill="#ff0000"/></svg>)");
    Write("sprites/test/empty.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20"></svg>)");
    const engine::HeldBox island{9, 3, 14, 11};  // the rect at (10, 4) 12x9, a pixel more on every side
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "cold" : "warm");
        auto cache = MakeCache();
        const engine::Sprite* s = Drawn(*cache, cache->GetSprite("sprites/test/island"));
        ASSERT_TRUE(s);
        EXPECT_EQ(cache->stats().diskHits, start);
        EXPECT_EQ(s->texture->held, island);
        EXPECT_EQ(s->texture->width, 40);  // the whole picture's size is unchanged: layout and pivots stay
        EXPECT_FLOAT_EQ(s->pivot.x, 20);
        int w = 0, h = 0;
        SDL_QueryTexture(static_cast<SDL_Texture*>(s->texture->native), nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, island.w);
        EXPECT_EQ(h, island.h);
        EXPECT_TRUE(Drawn(*cache, cache->GetSprite("sprites/test/dot"))->texture->held.whole());
        const engine::Sprite* empty = Drawn(*cache, cache->GetSprite("sprites/test/empty"));
        EXPECT_EQ(empty->texture->held, (engine::HeldBox{0, 0, 1, 1}));
        // A device reset brings the same box back, and a density change trims the new picture.
        cache->RecreateAll();
        EXPECT_EQ(s->texture->held, island);
        cache->SetDensity(2);
        EXPECT_EQ(s->texture->held, (engine::HeldBox{19, 7, 26, 20}));
        EXPECT_EQ(s->texture->width, 80);
    }
    TextureCache surfaceCache(*backend);  // into a surface: whole pictures (and files of their own)
    EXPECT_FALSE(surfaceCache.trimming());
    surfaceCache.SetDiskCacheDir(disk.path().string());
    const engine::Sprite* whole = Drawn(surfaceCache, surfaceCache.GetSprite("sprites/test/island"));
    EXPECT_TRUE(whole->texture->held.whole());
    EXPECT_EQ(surfaceCache.stats().diskHits, 0);
}

// A trimmed picture drawn turned, mirrored or scaled lands where the whole one would, in a texture of its own or
// packed into a page with others: the red rect of `island` (authored 12x9 at (10, 4) in a 40x20 box whose pivot
// is its centre), drawn at 1:1 with its pivot at (32, 32) of the window.
TEST_F(TextureCacheTest, ATrimmedPictureIsDrawnWhereTheWholeOneWouldBe) {
    Write("sprites/test/island.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="-20 -10 40 20">)"
          R"(<rect x="-10" y="-6" width="12" height="9" fill="#ff0000"/></svg>)");
    struct Case {
        const char* name;
        float rotation;
        bool flipX, flipY;
        int x0, y0, x1, y1;  // where the red rect must be, window pixels, exclusive ends
    };
    const Case cases[] = {
        {"as authored", 0, false, false, 22, 26, 34, 35},
        {"mirrored", 0, true, false, 30, 26, 42, 35},
        {"upside down", 0, false, true, 22, 29, 34, 38},
        {"turned a quarter", 90, false, false, 26, 30, 35, 42},  // counter-clockwise: x' = y, y' = -x
    };
    for (bool packed : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (packed ? ", packed into a page" : ""));
        auto cache = MakeCache();
        cache->SetPacking(packed);
        // Another picture first, so a packed island does not start at the page's corner.
        if (packed) Drawn(*cache, cache->GetSprite("sprites/test/joint"));  // green
        const engine::Sprite* s = Drawn(*cache, cache->GetSprite("sprites/test/island"));
        ASSERT_TRUE(s && !s->texture->held.whole());
        ASSERT_EQ(s->texture->sharedNative, packed);
        if (packed) {
            EXPECT_GT(s->texture->nativeX + s->texture->nativeY, 0);
        }
        backend->BeginFrame();
        backend->BeginPass({0, 0, 64, 64}, engine::Color{0, 0, 0, 1});
        engine::DrawList list;
        list.BeginPass(nullptr, {64, 64}, {0, 0, 64, 64});
        engine::Quad q;
        q.space = engine::Space::Screen;
        q.sprite = s;
        q.position = {32, 32};
        q.size = {40, 20};
        q.pivot = s->normalizedPivot();
        q.rotation = c.rotation;
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        list.Add(q);
        list.Flush(*backend);
        backend->EndFrame();
        SDL_Surface* frame = backend->ReadPixels();
        ASSERT_NE(frame, nullptr);
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                Uint8 r, g, b;
                SDL_GetRGB(PixelAt(frame, x, y), frame->format, &r, &g, &b);
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                const bool edge = x == c.x0 || x == c.x1 - 1 || y == c.y0 || y == c.y1 - 1;
                if (edge) continue;  // filtering may soften the outermost pixels
                if (inside != (r > 200)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(frame);
    }
}

// Each rectangle goes on the lowest spot of a page where it fits, leftmost on a tie; nothing overlaps or leaves
// its page; a new page starts only when no page has room.
TEST(RectPacker, PlacesLowestFirstWithoutOverlapAndOpensPagesOnlyWhenFull) {
    engine::RectPacker packer(100);
    struct Case {
        int w, h;
        int page, x, y;  // where it must go; page -1: refused
    };
    const Case cases[] = {
        {60, 40, 0, 0, 0},    // the corner
        {30, 30, 0, 60, 0},   // beside it, on the floor
        {20, 10, 0, 60, 30},  // on the lower of the two tops it fits on
        {10, 50, 0, 90, 0},   // the floor's last strip
        {100, 60, 1, 0, 0},   // rests on the highest (50) and would leave the page: a second page
        {101, 5, -1, 0, 0},   // larger than a page
        {40, 40, 0, 0, 40},   // the first page still takes what fits on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto p = packer.Add(c.w, c.h);
        if (c.page < 0) {
            EXPECT_FALSE(p.has_value());
            continue;
        }
        ASSERT_HAS_VALUE(p);
        EXPECT_EQ(p->page, c.page);
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, c.y);
    }
    EXPECT_EQ(packer.pages(), 2);
    // Many odd sizes: every place inside its page and apart from every other.
    engine::RectPacker many(256);
    struct Placed {
        int page, x, y, w, h;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < 300; ++i) {
        const int w = 5 + (i * 37) % 60, h = 5 + (i * 53) % 45;
        auto p = many.Add(w, h);
        ASSERT_HAS_VALUE(p);
        EXPECT_TRUE(p->x >= 0 && p->y >= 0 && p->x + w <= 256 && p->y + h <= 256) << i;
        for (const Placed& o : placed)
            if (o.page == p->page) {
                EXPECT_FALSE(p->x < o.x + o.w && o.x < p->x + w && p->y < o.y + o.h && o.y < p->y + h)
                    << i << " overlaps an earlier one";
            }
        placed.push_back({p->page, p->x, p->y, w, h});
    }
    EXPECT_LE(many.pages(), 5);  // 300 pictures averaging 35x27 cover 4.3 pages: little is left unused
}

// Sprite pictures share pages; a picture larger than a page's limit keeps a texture of its own; a density change
// and a device reset empty the pages and pack the pictures again, each with its own pixels.
TEST_F(TextureCacheTest, SmallPicturesSharePagesAndAreMadeAgainInThem) {
    Write("sprites/test/blue.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30" viewBox="0 0 30 30">)"
          R"(<rect width="30" height="30" fill="#0000ff"/></svg>)");
    Write("sprites/test/wide.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="10" viewBox="0 0 600 10">)"
          R"(<rect width="600" height="10" fill="#ffffff"/></svg>)");
    auto cache = MakeCache();
    cache->SetPacking(true);
    const engine::Sprite* red = Drawn(*cache, cache->GetSprite("sprites/test/dot"));
    const engine::Sprite* blue = Drawn(*cache, cache->GetSprite("sprites/test/blue"));
    const engine::Sprite* wide = Drawn(*cache, cache->GetSprite("sprites/test/wide"));
    ASSERT_TRUE(red && blue && wide);
    const auto pixelOf = [&](const engine::Sprite* s) {
        // The page's pixel at the middle of the sprite's held pixels, read back by drawing the page 1:1.
        auto* page = static_cast<SDL_Texture*>(s->texture->native);
        backend->BeginFrame();
        SDL_Rect src{s->texture->nativeX + 10, s->texture->nativeY + 5, 1, 1}, dst{0, 0, 1, 1};
        SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(backend->sdlRenderer(), page, &src, &dst);
        SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
        backend->EndFrame();
        SDL_Surface* frame = backend->ReadPixels();
        Uint8 r = 0, g = 0, b = 0;
        if (frame) SDL_GetRGB(PixelAt(frame, 0, 0), frame->format, &r, &g, &b);
        SDL_FreeSurface(frame);
        return std::array<int, 3>{r, g, b};
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(red->texture->sharedNative && blue->texture->sharedNative);
        EXPECT_EQ(red->texture->native, blue->texture->native);
        EXPECT_NE(std::pair(red->texture->nativeX, red->texture->nativeY),
                  std::pair(blue->texture->nativeX, blue->texture->nativeY));
        EXPECT_FALSE(wide->texture->sharedNative);
        EXPECT_NE(wide->texture->native, red->texture->native);
        EXPECT_EQ(cache->atlasPages(), 1);
        EXPECT_EQ(pixelOf(red), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(pixelOf(blue), (std::array<int, 3>{0, 0, 255}));
    };
    check("as first made");
    cache->RecreateAll();
    check("after a device reset");
    cache->SetDensity(2);
    check("at another density");
    EXPECT_EQ(red->texture->width, 80);
}

// A strip stretches its whole picture along each segment, whether the texture holds all of it, a trimmed box of
// it, or that box packed into a page: the picture's red rect lands in the same place.
TEST_F(TextureCacheTest, AStripDrawsItsPictureWhereverItsPixelsAreKept) {
    Write("sprites/test/island.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="-20 -10 40 20">)"
          R"(<rect x="-10" y="-6" width="12" height="9" fill="#ff0000"/></svg>)");
    engine::World world;
    auto* cameraObject = world.CreateObject("Main Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    engine::DrawList list;
    list.BeginPass(camera, {64, 64}, {0, 0, 64, 64});
    // The strip runs through the middle of the window, 40 pixels long and 20 wide: window x 12..52, y 22..42,
    // the 40x20 picture 1:1.
    const float unit = 1 / list.pixelsPerUnit();
    const std::vector<engine::Vector3> points{{-20 * unit, 0, 0}, {20 * unit, 0, 0}};
    // The picture's top runs along the strip's right-hand side (window y down), so running right it shows
    // upside down: the red rect's rows 4..12 land on window rows 37..29.
    const int x0 = 22, y0 = 29, x1 = 34, y1 = 38;  // the red rect, exclusive ends
    struct Case {
        const char* name;
        bool trim, pack;
    };
    for (const Case c : {Case{"whole", false, false}, Case{"trimmed", true, false}, Case{"packed", true, true}}) {
        SCOPED_TRACE(c.name);
        auto cache = MakeCache();
        cache->SetTrimming(c.trim);
        cache->SetPacking(c.pack);
        if (c.pack) Drawn(*cache, cache->GetSprite("sprites/test/joint"));  // green, first in the page
        const engine::Sprite* s = Drawn(*cache, cache->GetSprite("sprites/test/island"));
        ASSERT_TRUE(s);
        ASSERT_EQ(s->texture->held.whole(), !c.trim);
        ASSERT_EQ(s->texture->sharedNative, c.pack);
        backend->BeginFrame();
        backend->BeginPass({0, 0, 64, 64}, engine::Color{0, 0, 0, 1});
        list.BeginPass(camera, {64, 64}, {0, 0, 64, 64});
        engine::Polyline line;
        line.points = &points;
        line.width = 20 * unit;
        line.texture = s->texture;
        list.Add(line);
        list.Flush(*backend);
        backend->EndFrame();
        SDL_Surface* frame = backend->ReadPixels();
        ASSERT_NE(frame, nullptr);
        int wrong = 0, red = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                Uint8 r, g, b;
                SDL_GetRGB(PixelAt(frame, x, y), frame->format, &r, &g, &b);
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                const bool inner = x > x0 && x < x1 - 1 && y > y0 && y < y1 - 1;
                const bool near = x >= x0 - 1 && x <= x1 && y >= y0 - 1 && y <= y1;
                red += r > 200;
                // Triangles are filled by pixel centres and filtered: a pixel either side of an edge may go
                // either way.
                if (near && !inner) continue;
                if (inside != (r > 200)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(red, 0);
        SDL_FreeSurface(frame);
    }
}

TEST_F(TextureCacheTest, PivotsAndMissingSprites) {
    auto cache = MakeCache();
    const engine::Sprite* joint = cache->GetSprite("sprites/test/joint");
    ASSERT_TRUE(joint);
    EXPECT_FLOAT_EQ(joint->pivot.x, 33);  // the SVG's origin, where the art put the joint
    EXPECT_FLOAT_EQ(joint->pivot.y, 77);
    EXPECT_FLOAT_EQ(cache->GetSprite("sprites/test/dot")->pivot.x, 0);  // viewBox at 0 0: the top-left

    engine::LogCapture log;
    EXPECT_EQ(cache->GetSprite("sprites/test/nothing"), nullptr);
    EXPECT_EQ(cache->GetSprite("sprites/test/nothing"), nullptr);
    int lines = 0;
    for (const auto& l : log.Lines())
        lines += l.find("sprites/test/nothing") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TextureCacheTest, PngSpritesLoadAsTheyAreWithACentredPivot) {
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 30, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(png, (assets.path() / "sprites/test/block.png").string().c_str()), 0);
    SDL_FreeSurface(png);
    auto cache = MakeCache();
    const engine::Sprite* s = cache->GetSprite("sprites/test/block");  // no SVG of that name: the PNG
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture->width, 30);
    EXPECT_FLOAT_EQ(s->pivot.x, 15);
    EXPECT_FLOAT_EQ(s->pivot.y, 5);
    EXPECT_NE(s->texture->native, nullptr);
    cache->SetDensity(2);  // pictures are not rasterized: a PNG keeps its pixels
    EXPECT_EQ(s->texture->width, 30);
    EXPECT_EQ(cache->stats().rasterized, 0);
}

TEST_F(TextureCacheTest, BackendsWithoutPixelsNeverRasterize) {
    engine::NullRenderBackend null;
    TextureCache cache(null);
    cache.SetDiskCacheDir(disk.path().string());
    const engine::Sprite* s = cache.GetSprite("sprites/test/dot");
    ASSERT_TRUE(s);
    EXPECT_EQ(cache.stats().rasterized, 0);
    EXPECT_EQ(s->texture->width, 40);
    EXPECT_EQ(s->texture->native, nullptr);
}

TEST_F(TextureCacheTest, AFirstDrawTakesItsSourceFromThePictureAsMade) {
    // 53x47 at half size: the pending size is 27x24, but the rasterizer makes 28x24 (53 * (27 / 53) rounds up
    // past 27 in floats). The first frame that draws it must already use the made picture's rectangle.
    Write("sprites/test/odd.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="53" height="47" viewBox="0 0 53 47">)"
          R"(<rect width="53" height="47" fill="#336699"/></svg>)");
    auto cache = MakeCache();
    cache->SetDensity(0.5f);
    const engine::Sprite* s = cache->GetSprite("sprites/test/odd");
    ASSERT_TRUE(s && s->texture->pendingIn);
    const engine::RectF pendingSource = s->sourceRect();

    engine::RecordingBackend recorder({64, 64}, /*keep=*/true);
    engine::DrawList list;
    list.BeginPass(nullptr, {64, 64}, {0, 0, 64, 64});
    engine::Quad q;
    q.space = engine::Space::Screen;
    q.sprite = s;
    q.uv = {0, 0, 0.5f, 1};  // the left half, as a sliced panel's cell would take
    q.position = {10, 10};
    q.size = {20, 20};
    list.Add(q);
    list.Flush(recorder);

    ASSERT_EQ(s->texture->pendingIn, nullptr);
    ASSERT_EQ(recorder.recorded.size(), 1u);
    const engine::RectF made = s->sourceRect();
    const engine::RectF drawn = recorder.recorded[0].source;
    if (made == pendingSource) GTEST_SKIP() << "this SDL_image makes the picture at its pending size";
    EXPECT_EQ(drawn, (engine::RectF{made.x, made.y, 0.5f * made.w, made.h}));
}

}  // namespace
