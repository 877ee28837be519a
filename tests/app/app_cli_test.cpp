// The program's command line, run as a player or a script would run it: exit codes, what it prints, and the
// headless screenshot (drawn alone, it is the picture a run that draws every frame ends with).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::RunResult;

// The pixels of a PNG, as RGBA rows; empty when it cannot be read.
std::string Pixels(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    std::string out;
    for (int y = 0; s && y < s->h; ++y)
        out.append(static_cast<const char*>(s->pixels) + std::ptrdiff_t{y} * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return out;
}

// `environment`: assignments put before the program on its command line ("LASTLINE_ASSETS=/tmp/x").
RunResult Lastline(const std::string& args, const std::string& environment = "") {
    return testing_support::RunProgram(environment + (environment.empty() ? "" : " ") + std::string(LASTLINE_APP) +
                                       " " + args);
}

TEST(AppCommandLine, ExitCodesAndMessages) {
    engine::testing::TempDir data;
    const std::string dataDir = "--data-dir " + data.path().string();
    struct Case {
        std::string args;
        int code;
        const char* says;             // a piece of what it prints
        const char* never = nullptr;  // a piece it must not print
    };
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
        {"--headless --window", 2, "excludes"},
        {"--fullscreen --headless", 2, "excludes"},
        {"--headless --frames 2 --verbose --seed 42 " + dataDir, 0, "seed 42"},
        // The campaign bot spends gems and stars: never without a data folder of its own.
        {"--headless --autoplay --campaign 2", 2, "--data-dir"},
        {"--headless --campaign 2 " + dataDir, 2, "--campaign needs --autoplay"},
        {"--headless --autoplay --campaign 2 --level 1 " + dataDir, 2, "exclude"},
        {"--headless --autoplay --campaign 46 " + dataDir, 2, "--campaign"},
        {"--headless --autoplay --campaign 2 --debug-mode " + dataDir, 2, "--debug-mode"},
        {"--headless --autoplay --campaign 2 --difficulty hard " + dataDir, 2, "--difficulty"},
        {"--headless --autoplay " + dataDir, 2, "--autoplay needs"},
        {"--headless --autoplay --campaign 0 " + dataDir, 2, "--campaign: expected a number of levels"},
        {"--headless --level three " + dataDir, 2, "--level: expected a level number"},
        {"--headless --arsenal plausible --debug-mode " + dataDir, 2, "--arsenal plausible needs --level"},
        {"--headless --frames 2 --draw-from 0 " + dataDir, 2, "--draw-from: expected a frame number"},
        // An unset variable in a script: never the player's own folder, never a run that writes no picture.
        {"--headless --frames 2 --data-dir ''", 2, "--data-dir: expected a value", "starting"},
        {"--headless --frames 2 --screenshot '' " + dataDir, 2, "--screenshot: expected a value", "starting"},
        // A folder nothing can be written in (root too) is refused before a session could play on unsaved.
        {"--headless --frames 2 --data-dir /proc", 2, "--data-dir: cannot write in '/proc'", "starting"},
        {"--headless --frames 2 --draw-stream " + data.File("no/such/folder/s") + " " + dataDir, 1,
         "--draw-stream: cannot write", "frame report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Lastline(c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        if (c.never) {
            EXPECT_EQ(r.output.find(c.never), std::string::npos) << r.output;
        }
    }
}

// With no --data-dir and a per-user folder nothing can be written in (here SDL cannot make one, so the game
// falls back to the working folder, /proc), the game still starts but says first that nothing will be saved.
TEST(AppCommandLine, APerUserFolderThatCannotBeWrittenIsToldBeforePlaying) {
    const RunResult r = Lastline("--headless --frames 2", "cd /proc && HOME=/proc XDG_DATA_HOME=/proc");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("cannot be written"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nothing won in this session will be saved"), std::string::npos) << r.output;
}

// A bot's run whose save as it ends cannot be written (here a folder stands where the save's temporary file goes,
// which no user, root included, can write over, as a full disk would refuse it) has not kept what it won: it
// says so and ends with 4, not with its result's 0; the same run with a save that works ends with 0.
TEST(AppCommandLine, ABotRunWhoseLastSaveFailsDoesNotReportSuccess) {
    const char* const notKept = "the save could not be written (see the log): what this run won is not kept; exit 4";
    struct Case {
        const char* args;
        const char* result;  // the run's own line
    };
    const Case cases[] = {
        {"--headless --autoplay --level 1 --difficulty easy --seed 7", "level 1 easy victory"},
        {"--headless --autoplay --campaign 1 --seed 7", "campaign won 1/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        for (const bool saveFails : {false, true}) {
            engine::testing::TempDir data;
            if (saveFails) std::filesystem::create_directories(data.path() / "PlayerData.xml.tmp" / "in-the-way");
            const RunResult r = Lastline(std::string(c.args) + " --data-dir " + data.path().string());
            EXPECT_EQ(r.code, saveFails ? 4 : 0) << r.output;
            EXPECT_NE(r.output.find(c.result), std::string::npos) << r.output;
            EXPECT_EQ(r.output.find(notKept) != std::string::npos, saveFails) << r.output;
        }
    }
}

// The campaign bot from a new data folder, in the real program, exactly as a player would ask for it: six
// levels on easy (their path meets the first star upgrade, a gun unlocked with its reward popup and the FN P90's
// tutorial), a line for each level, then the campaign's line, exit 0.
TEST(AppCommandLine, TheCampaignBotWinsSixLevelsFromANewSave) {
    engine::testing::TempDir data;
    const RunResult r = Lastline("--headless --autoplay --campaign 6 --data-dir " + data.path().string());
    EXPECT_EQ(r.code, 0) << r.output;
    for (int level = 1; level <= 6; ++level)
        EXPECT_NE(r.output.find("level " + std::to_string(level) + " easy victory"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("campaign won 6/6 gems "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" stars 6 check-in day 1"), std::string::npos) << r.output;
}

// --help lists the options in the start-up's order, each under its group.
TEST(AppCommandLine, HelpGroupsTheOptionsWindowRunLevelBot) {
    const RunResult r = Lastline("--help");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::pair<const char*, const char*> groups[] = {
        {"Window:", "--geometry"}, {"Run:", "--headless"}, {"Level:", "--level"}, {"Bot:", "--autoplay"}};
    size_t previous = 0;
    for (const auto& [group, option] : groups) {
        const size_t at = r.output.find(group);
        ASSERT_NE(at, std::string::npos) << group << "\n" << r.output;
        EXPECT_GT(at, previous) << group << " comes after the group before it";
        EXPECT_GT(r.output.find(option), at) << option << " is listed under " << group;
        previous = at;
    }
}

// Started from a shell with no display, SDL would fall back to drawing into memory and the game would run on
// where nobody can see or stop it; it says so and ends instead. A driver named on purpose (as these tests name
// the dummy one) is still used.
TEST(AppCommandLine, AWindowWithNoDisplayToShowItOnIsRefused) {
    engine::testing::TempDir data;
    const std::string args = "--frames 2 --data-dir " + data.path().string();
    const RunResult none = Lastline(args, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(none.code, 1) << none.output;
    EXPECT_NE(none.output.find("no display to show it on"), std::string::npos) << none.output;
    EXPECT_NE(none.output.find("--headless"), std::string::npos) << "the message says what to do instead";
    const RunResult named = Lastline(args, "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(named.code, 0) << named.output;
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
    auto px = [&](int x, int y) {
        Uint8 rgba[4];
        std::memcpy(rgba, static_cast<Uint8*>(s->pixels) + std::ptrdiff_t{y} * s->pitch + std::ptrdiff_t{x} * 4, 4);
        return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
    };
    // A 4:3 picture: black bars above and below the 16:9 view (60 px each), the first scene's picture between.
    EXPECT_EQ(px(320, 10), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(px(320, 470), (std::array<int, 3>{0, 0, 0}));
    EXPECT_NE(px(320, 240), (std::array<int, 3>{0, 0, 0}));
    SDL_FreeSurface(s);

    RunResult bad = Lastline("--headless --frames 1 --screenshot " + dir.File("no/such/folder/x.png") + " --data-dir " +
                             dir.path().string());
    EXPECT_EQ(bad.code, 1) << bad.output;
}

// A headless capture draws only the captured frame. It must be the picture of a run that drew the frames before
// it: here the frame before is drawn too (as every earlier one would be), so each picture on the captured frame
// was made before it; alone, the captured frame makes the zombies' pictures it is the first to show.
TEST(AppCommandLine, AHeadlessCaptureDrawnAloneIsThePictureOfADrawnRun) {
    engine::testing::TempDir dir;
    const std::string level =
        "--headless --debug-mode --level 45 --difficulty easy --autoplay --arsenal plausible "
        "--seed 1 --frames 1500 --geometry 640x360 --data-dir " +
        dir.path().string();
    const std::string alone = dir.File("alone.png"), afterDrawn = dir.File("after.png");
    RunResult a = Lastline(level + " --screenshot " + alone);
    ASSERT_EQ(a.code, 0) << a.output;
    RunResult b = Lastline(level + " --draw-from 1499 --screenshot " + afterDrawn);
    ASSERT_EQ(b.code, 0) << b.output;
    const std::string pa = Pixels(alone), pb = Pixels(afterDrawn);
    ASSERT_EQ(pa.size(), 640u * 360 * 4);
    EXPECT_TRUE(pa == pb) << "the captured frame differs when the frame before it is drawn";
}

// The auto-play bot's result is the program's status, after the usual teardown: the game's quit (logged after
// the bot's line) and the program's own exit, where a sanitizer build looks for leaks. A run cut short inside
// its last frame would leave both out, and leaks with them.
TEST(AppCommandLine, AutoPlayEndsWithItsResultThroughTheUsualTeardown) {
    engine::testing::TempDir dir;
#if defined(__SANITIZE_ADDRESS__)
    // atexit=1 prints the allocator's figures from the exit handlers, where LeakSanitizer's check runs too.
    const std::string environment = "ASAN_OPTIONS=atexit=1:detect_leaks=1";
#else
    const std::string environment;
#endif
    RunResult r = Lastline("--headless --autoplay --debug-mode --level 1 --difficulty easy --seed 7 --data-dir " +
                               dir.path().string(),
                           environment);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("level 1 easy victory"), std::string::npos) << r.output;
    std::ifstream in(dir.File("lastline.log"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t bot = log.find("level 1 easy victory");
    ASSERT_NE(bot, std::string::npos) << log;
    EXPECT_NE(log.find("quit", bot), std::string::npos) << "no teardown after the bot's result";
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_NE(r.output.find("AddressSanitizer exit stats"), std::string::npos) << "the exit handlers never ran";
#endif
}

// Stopped by SIGTERM in the middle of a level, the game saves and ends with 128 + 15, not with a victory's 0.
TEST(AppCommandLine, ASignalStopsAnAutoPlayedLevelWithItsOwnStatusAfterSaving) {
    engine::testing::TempDir dir;
    const std::string data = dir.path().string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(LASTLINE_APP, LASTLINE_APP, "--headless", "--autoplay", "--debug-mode", "--arsenal", "plausible",
              "--level", "45", "--difficulty", "easy", "--seed", "7", "--data-dir", data.c_str(), nullptr);
        _exit(127);
    }
    // Once the game runs (its first frame writes the save), and a little into the level, stop it.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir.File("PlayerData.xml")); ++i)
        usleep(10000);
    usleep(300000);
    kill(pid, SIGTERM);
    const std::string log = dir.File("lastline.log");
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending on it";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("stopping on signal 15"), std::string::npos)
        << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File("PlayerData.xml")));
}

// A catalogue that cannot make a level winnable (here no default gun) stops the game before anything is built,
// naming the file and the field, with exit code 2; the save is not touched.
TEST(AppCommandLine, ACatalogueWithoutAUsableGunRefusesToStart) {
    engine::testing::TempDir assets, data;
    namespace fs = std::filesystem;
    const fs::path built = LASTLINE_TEST_ASSETS;
    for (const auto& e : fs::directory_iterator(built))
        if (e.path().filename() != "Data") fs::create_directory_symlink(e.path(), assets.path() / e.path().filename());
    fs::create_directory(assets.path() / "Data");
    for (const auto& e : fs::directory_iterator(built / "Data")) {
        if (e.path().filename() == "Guns.json") continue;
        fs::create_symlink(e.path(), assets.path() / "Data" / e.path().filename());
    }
    std::ifstream in(built / "Data" / "Guns.json");
    std::string guns((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at; (at = guns.find("\"bIsDefaultGun\": true")) != std::string::npos;)
        guns.replace(at, 21, "\"bIsDefaultGun\": false");
    std::ofstream(assets.path() / "Data" / "Guns.json") << guns;

    RunResult r = Lastline("--headless --frames 30 --data-dir " + data.path().string(),
                           "LASTLINE_ASSETS=" + assets.path().string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("Data/Guns.json: guns: no usable default gun"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("reinstalling the game puts it right"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(data.File("PlayerData.xml")));
}

}  // namespace
