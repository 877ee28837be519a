// Golden images: a picture from the software renderer compared pixel by pixel with a reviewed PNG under
// tests/golden/. A pixel differs when any channel is off by more than `channelTolerance`; the comparison fails
// when more than `maxDifferentFraction` of the pixels differ (rasterizers round edges a little differently
// between library versions). On a mismatch the actual picture and a difference map are written next to the
// test binary ("golden-out/<name>.png", "<name>.diff.png") for a look.
//
// Refresh after an intended change: run the test binary with --update-golden, or set LASTLINE_UPDATE_GOLDEN=1
// (ctest passes the environment through); then look at the new PNGs before committing them.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace testing_support {

inline bool UpdateGoldenRequested() {
    const char* env = std::getenv("LASTLINE_UPDATE_GOLDEN");
    if (env && *env && std::string(env) != "0") return true;
    for (const std::string& a : ::testing::internal::GetArgvs())
        if (a == "--update-golden") return true;
    return false;
}

inline std::string GoldenPath(const std::string& name) {
    return std::string(LASTLINE_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

struct GoldenOptions {
    int channelTolerance = 8;
    double maxDifferentFraction = 0.002;
};

// `actual` is any SDL surface; it is not freed.
inline ::testing::AssertionResult MatchesGolden(SDL_Surface* actual, const std::string& name, GoldenOptions opt = {}) {
    if (!actual) return ::testing::AssertionFailure() << name << ": no picture to compare";
    SDL_Surface* a = SDL_ConvertSurfaceFormat(actual, SDL_PIXELFORMAT_RGBA32, 0);
    if (!a) return ::testing::AssertionFailure() << name << ": cannot convert the picture: " << SDL_GetError();
    std::string golden = GoldenPath(name);
    std::filesystem::path outDir = std::filesystem::current_path() / "golden-out";
    auto fail = [&](const std::string& why) {
        std::filesystem::create_directories(outDir);
        std::string out = (outDir / (name + ".png")).string();
        IMG_SavePNG(a, out.c_str());
        SDL_FreeSurface(a);
        return ::testing::AssertionFailure() << name << ": " << why << " (actual picture: " << out
                                             << "; refresh with --update-golden or LASTLINE_UPDATE_GOLDEN=1)";
    };
    if (UpdateGoldenRequested()) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        bool ok = IMG_SavePNG(a, golden.c_str()) == 0;
        SDL_FreeSurface(a);
        return ok ? ::testing::AssertionSuccess() << "golden rewritten"
                  : ::testing::AssertionFailure() << "cannot write " << golden;
    }
    SDL_Surface* raw = IMG_Load(golden.c_str());
    if (!raw) return fail("no golden image at " + golden);
    SDL_Surface* g = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!g) return fail(std::string("cannot convert the golden image: ") + SDL_GetError());
    if (g->w != a->w || g->h != a->h) {
        std::string why = "size " + std::to_string(a->w) + "x" + std::to_string(a->h) + ", golden " +
                          std::to_string(g->w) + "x" + std::to_string(g->h);
        SDL_FreeSurface(g);
        return fail(why);
    }
    SDL_Surface* diff = SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!diff) {
        SDL_FreeSurface(g);
        return fail(std::string("no room for the difference picture: ") + SDL_GetError());
    }
    long different = 0;
    int worst = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = static_cast<const Uint8*>(a->pixels) + std::ptrdiff_t{y} * a->pitch;
        auto* pg = static_cast<const Uint8*>(g->pixels) + std::ptrdiff_t{y} * g->pitch;
        auto* pd = static_cast<Uint8*>(diff->pixels) + std::ptrdiff_t{y} * diff->pitch;
        for (std::ptrdiff_t x = 0; x < a->w; ++x) {
            int d = 0;
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(int(pa[x * 4 + c]) - int(pg[x * 4 + c])));
            worst = std::max(worst, d);
            bool off = d > opt.channelTolerance;
            different += off;
            Uint8 grey = static_cast<Uint8>(pg[x * 4] / 4);
            pd[x * 4 + 0] = off ? 255 : grey;
            pd[x * 4 + 1] = off ? 0 : grey;
            pd[x * 4 + 2] = off ? 0 : grey;
            pd[x * 4 + 3] = 255;
        }
    }
    SDL_FreeSurface(g);
    double fraction = static_cast<double>(different) / (double(a->w) * a->h);
    if (fraction > opt.maxDifferentFraction) {
        std::filesystem::create_directories(outDir);
        IMG_SavePNG(diff, (outDir / (name + ".diff.png")).string().c_str());
        SDL_FreeSurface(diff);
        return fail(std::to_string(different) + " pixels differ (worst channel by " + std::to_string(worst) + ")");
    }
    SDL_FreeSurface(diff);
    SDL_FreeSurface(a);
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
