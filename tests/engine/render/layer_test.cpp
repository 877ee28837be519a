// The full-view layers: the pieces of a picture that hold its pixels, the battlefields' frames drawn as those
// pieces and their backgrounds drawn without blending, with the same picture as plain sprites give; and what
// the draw stream records of it (the window benchmark replays the stream).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/LayerRenderer.hpp"
#include "support/SurfaceFixture.hpp"

namespace engine {
void PrintTo(const RectF& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
}  // namespace engine

namespace {

using engine::RectF;

// A raster of w x h pixels, transparent but for the listed pixels (x, y), opaque.
SDL_Surface* Raster(int w, int h, std::initializer_list<std::pair<int, int>> opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Colour without alpha everywhere: only alpha says a pixel is drawn.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t{y} * s->pitch + std::ptrdiff_t{x} * 4,
                        "\xff\x80\x40\x00", 4);
    for (auto [x, y] : opaque)
        static_cast<Uint8*>(s->pixels)[y * s->pitch + 4 * x + 3] = 255;
    return s;
}

TEST(LayerPieces, CellsThatHoldPixelsJoinedIntoRectangles) {
    // A 24x12 raster standing for 48x24 authored pixels, cells of 8: a grid of 6 x 3 cells, a raster pixel is
    // 2 authored pixels and so is the margin.
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, int>> pixels;
        std::vector<RectF> pieces;
    };
    const Case cases[] = {
        {"nothing drawn", {}, {}},
        {"a pixel well inside a cell", {{6, 6}}, {{8, 8, 8, 8}}},
        {"a pixel at a cell's edge marks its neighbour too", {{7, 6}}, {{8, 8, 16, 8}}},
        {"a pixel at the picture's corner", {{0, 0}}, {{0, 0, 8, 8}}},
        {"a column of cells is one rectangle", {{1, 1}, {1, 6}, {1, 10}}, {{0, 0, 8, 24}}},
        {"rows with other spans are rectangles of their own", {{1, 1}, {6, 1}, {1, 6}}, {{0, 0, 16, 8}, {0, 8, 8, 8}}},
        {"two runs on one row", {{1, 6}, {22, 6}}, {{0, 8, 8, 8}, {40, 8, 8, 8}}},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = Raster(24, 12, c.pixels);
        std::vector<RectF> got = engine::LayerPieces::FromPixels(s, {48, 24}, 8);
        SDL_FreeSurface(s);
        auto byPlace = [](const RectF& a, const RectF& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); };
        std::sort(got.begin(), got.end(), byPlace);
        std::vector<RectF> want = c.pieces;
        std::sort(want.begin(), want.end(), byPlace);
        EXPECT_EQ(got, want) << c.what;
    }
    // A picture whose size is not a whole number of cells: the last pieces end at its edge.
    SDL_Surface* s = Raster(22, 11, {{21, 10}});
    EXPECT_EQ(engine::LayerPieces::FromPixels(s, {44, 22}, 8), (std::vector<RectF>{{40, 16, 4, 6}}));
    SDL_FreeSurface(s);
}

class LayerTest : public testing_support::SurfaceTest {
protected:
    LayerTest() : SurfaceTest(std::string(LASTLINE_SOURCE_DIR) + "/assets", "#16161d") {}
    // A battlefield's background and frame, as layers or as plain sprites.
    std::pair<engine::SpriteRenderer*, engine::SpriteRenderer*> Battlefield(int board, bool layers) {
        const std::string folder = "sprites/world/board" + std::to_string(board) + "/";
        auto* back = layers ? world->CreateObject("back")->AddComponent<engine::LayerRenderer>()
                            : world->CreateObject("back")->AddComponent<engine::SpriteRenderer>();
        auto* front = layers ? world->CreateObject("front")->AddComponent<engine::LayerRenderer>()
                             : world->CreateObject("front")->AddComponent<engine::SpriteRenderer>();
        if (layers) {
            static_cast<engine::LayerRenderer*>(back)->opaque = true;
            static_cast<engine::LayerRenderer*>(front)->cutToPixels = true;
        }
        EXPECT_TRUE(back->SetSprite(folder + "background"));
        EXPECT_TRUE(front->SetSprite(folder + "front"));
        back->sortingOrder = -100;
        front->sortingOrder = 70;
        return {back, front};
    }
    static std::string Bytes(const SDL_Surface* s) {
        std::string out;
        for (int y = 0; y < s->h; ++y)
            out.append(static_cast<const char*>(s->pixels) + std::ptrdiff_t{y} * s->pitch, static_cast<size_t>(s->w) * 4);
        return out;
    }
};

// Every pixel of every board's frame that is not fully transparent lies in one of its pieces, and the pieces
// leave most of the picture out (the point of cutting it). The backgrounds, drawn without blending, are
// opaque everywhere.
TEST_F(LayerTest, EveryBoardsFrameIsCoveredByItsPiecesAndEveryBackgroundIsOpaque) {
    for (int board = 1; board <= 3; ++board) {
        const std::string folder = "sprites/world/board" + std::to_string(board) + "/";
        const std::vector<RectF>* pieces = engine::LayerPieces::ForSvg(folder + "front.svg", {1920, 1080});
        ASSERT_NE(pieces, nullptr) << board;
        auto raster = [&](const std::string& file, int w, int h) {
            std::optional<std::string> bytes = engine::ReadAsset(folder + file);
            EXPECT_TRUE(bytes) << folder + file;
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            return rgba;
        };
        SDL_Surface* front = raster("front.svg", 1920, 1080);
        std::vector<int> covered(std::size_t{1920} * 1080, 0);
        double area = 0;
        for (const RectF& p : *pieces) {
            area += static_cast<double>(p.w) * p.h;
            for (int y = static_cast<int>(p.y); y < static_cast<int>(p.y + p.h); ++y)
                for (int x = static_cast<int>(p.x); x < static_cast<int>(p.x + p.w); ++x)
                    ++covered[static_cast<size_t>(y) * 1920 + static_cast<size_t>(x)];
        }
        int outside = 0, twice = 0;
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x) {
                const int n = covered[static_cast<size_t>(y) * 1920 + static_cast<size_t>(x)];
                twice += n > 1;
                if (n == 0 && static_cast<const Uint8*>(front->pixels)[y * front->pitch + 4 * x + 3] != 0) ++outside;
            }
        SDL_FreeSurface(front);
        EXPECT_EQ(outside, 0) << "board " << board << ": drawn pixels outside the pieces";
        EXPECT_EQ(twice, 0) << "board " << board << ": pieces overlap";
        EXPECT_LT(area, 0.25 * 1920 * 1080) << "board " << board;

        for (auto [w, h] : {std::pair{1920, 1080}, {1280, 720}, {1024, 576}}) {
            SDL_Surface* back = raster("background.svg", w, h);
            int seeThrough = 0;
            for (int y = 0; y < back->h; ++y)
                for (int x = 0; x < back->w; ++x)
                    seeThrough += static_cast<const Uint8*>(back->pixels)[y * back->pitch + 4 * x + 3] != 255;
            SDL_FreeSurface(back);
            EXPECT_EQ(seeThrough, 0) << "board " << board << " background at " << w << "x" << h;
        }
    }
}

// The battlefield drawn as layers is the picture plain sprites give, pixel for pixel: at sizes where the cells
// land on whole pixels (16:9 and 4:3), at one where they do not (1366x768: a cell is 42.7 pixels), and
// mirrored (a mirrored frame is drawn whole).
TEST_F(LayerTest, LayersDrawTheSamePictureAsPlainSprites) {
    struct Case {
        int board, w, h;
        bool mirrored;
    };
    for (const Case& c :
         {Case{3, 1920, 1080, false}, Case{1, 1280, 720, false}, Case{3, 1366, 768, false}, Case{2, 1024, 768, true}}) {
        std::string pictures[2];
        for (bool layers : {false, true}) {
            NewWorld();
            Open(c.w, c.h);
            auto [back, front] = Battlefield(c.board, layers);
            front->flipX = c.mirrored;
            Step();
            SDL_Surface* frame = graphics->ReadPixels();
            ASSERT_NE(frame, nullptr);
            pictures[layers] = Bytes(frame);
            SDL_FreeSurface(frame);
            world.reset();
            graphics.reset();
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << "board " << c.board << " at " << c.w << "x" << c.h;
    }
    NewWorld();
}

// What the window benchmark's replay is given: the camera's opaque background over the whole window is a
// clear, the background layer's texture is drawn unblended, the frame's pieces blended; a faded background
// layer blends again, so does one whose edge falls inside a pixel, and a letterboxed window keeps its
// background rectangle (the bars stay black).
TEST_F(LayerTest, TheDrawStreamRecordsTheBlendModeAndTheClear) {
    auto record = [&](int w, int h, float backAlpha) {
        NewWorld();
        Open(w, h);
        auto [back, front] = Battlefield(3, true);
        back->color.a = backAlpha;
        const std::string path = disk.path().string() + "/stream.txt";
        {
            engine::DrawStream stream(path, w, h);
            auto& sdl = static_cast<engine::SdlRenderBackend&>(graphics->backend());
            sdl.RecordTo(&stream);
            stream.SetRecording(true);
            Step();
            sdl.RecordTo(nullptr);
        }
        world.reset();
        graphics.reset();
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    auto count = [](const std::string& text, const std::string& start) {
        int n = 0;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            n += line.rfind(start, 0) == 0;
        return n;
    };
    // tex <id> <w> <h> <blend> <scale>: 0 is SDL's "none", 1 its alpha blending. The background is drawn
    // first (id 0), the frame second (id 1).
    auto blendOf = [](const std::string& text, int id) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream f(line);
            std::string kind;
            int tex = -1, w = 0, h = 0, blend = -1;
            if (f >> kind >> tex >> w >> h >> blend && kind == "tex" && tex == id) return blend;
        }
        return -1;
    };
    const std::string opaque = record(1280, 720, 1);
    EXPECT_EQ(blendOf(opaque, 0), 0) << opaque.substr(0, 400);
    EXPECT_EQ(blendOf(opaque, 1), 1);
    EXPECT_EQ(count(opaque, "clear 22 22 29 255"), 1);
    EXPECT_EQ(count(opaque, "fill "), 0);
    EXPECT_GT(count(opaque, "copy 1 "), 1);  // the frame in pieces
    EXPECT_LT(count(opaque, "copy 1 "), 20);

    const std::string faded = record(1280, 720, 0.5f);
    EXPECT_EQ(blendOf(faded, 0), 1);
    // 1920 authored pixels make 1365.3 at 1366x768: the raster's last column is partly transparent.
    EXPECT_EQ(blendOf(record(1366, 768, 1), 0), 1);
    EXPECT_EQ(blendOf(record(1024, 768, 1), 0), 0);

    const std::string letterboxed = record(1280, 960, 1);
    EXPECT_EQ(count(letterboxed, "fill 0 120 1280 720 22 22 29 255 1"), 1) << letterboxed.substr(0, 400);
    NewWorld();
}

}  // namespace
