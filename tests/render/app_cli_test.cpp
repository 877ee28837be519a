// The program's command line, run as a player or a script would run it: exit codes, what it prints, and the
// headless screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform_test_util.hpp"

namespace {

struct RunResult {
    int code;
    std::string output;
};

// The shell splits args at its spaces, so one string can carry several options, and 2>&1 folds
// stderr into the same pipe, so a message is found whichever stream it went to. If popen fails,
// the code stays -1, which no test expects.
RunResult Lastline(const std::string& args) {
    std::string cmd = std::string(LASTLINE_APP) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    int status = pclose(p);
    // A program killed by a signal has no exit code and gives -1, so a crash can't pass for one of
    // the expected codes.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(AppCommandLine, ExitCodesAndMessages) {
    engine::testing::TempDir data;
    const std::string dataDir = "--data-dir " + data.path().string();
    struct Case {
        std::string args;
        int code;
        const char* says;  // a piece of what it prints
    };
    // Malformed values and options that contradict each other must end with 2, and the output must
    // name what was wrong: "--frames ten" has to mention --frames.
    const Case cases[] = {
        {"--headless --frames 120 " + dataDir, 0, "quit"},
        {"--version", 0, "lastline 0.1"},
        {"--help", 0, "--headless"},
        {"--bogus", 2, "--bogus"},
        {"--frames 0", 2, "--frames"},
        {"--frames ten", 2, "--frames"},
        {"--seed -3", 2, "--seed"},
        {"--geometry 800by600", 2, "--geometry"},
        {"--geometry 20x20", 2, "--geometry"},
        {"--fullscreen --window", 2, "excludes"},
        {"--headless --frames 2 --verbose --seed 42 " + dataDir, 0, "seed 42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Lastline(c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(AppCommandLine, HeadlessScreenshotHasTheRequestedSizeAndTheSceneInIt) {
    engine::testing::TempDir dir;
    std::string png = dir.File("shot.png");
    RunResult r =
        Lastline("--headless --frames 3 --geometry 640x480 --screenshot " + png + " --data-dir " + dir.path().string());
    ASSERT_EQ(r.code, 0) << r.output;
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 480);
    // RGBA32 lays the bytes out as R, G, B, A on any byte order. Rows are found by pitch, since
    // they may be padded beyond w * 4, and alpha is dropped.
    auto px = [&](int x, int y) {
        Uint8 rgba[4];
        std::memcpy(rgba, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
    };
    // A 4:3 picture: black bars above and below the 16:9 view (60 px each), the first scene's picture between.
    EXPECT_EQ(px(320, 10), (std::array<int, 3>{0, 0, 0}));
    // 640 * 9 / 16 = 360 rows of view, which leaves (480 - 360) / 2 = 60 on each side. Rows 10 and
    // 470 are therefore in the bars, and 240 is the middle of the view.
    EXPECT_EQ(px(320, 470), (std::array<int, 3>{0, 0, 0}));
    EXPECT_NE(px(320, 240), (std::array<int, 3>{0, 0, 0}));
    SDL_FreeSurface(s);

    // The folder doesn't exist, so the picture can't be saved; that ends with 1, apart from the 2
    // for a bad option.
    RunResult bad = Lastline("--headless --frames 1 --screenshot " + dir.File("no/such/folder/x.png") + " --data-dir " +
                             dir.path().string());
    EXPECT_EQ(bad.code, 1) << bad.output;
}

}  // namespace
