#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform_test_util.hpp"

namespace engine {
namespace {

TEST(PlatformSystem, OpenUrlGoesToTheTestOpenerAndNeverToABrowser) {
    std::vector<std::string> opened;
    Platform::SetUrlOpenerForTests([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    EXPECT_TRUE(Platform::OpenURL("mailto:support@example.org?subject=Bug"));
    EXPECT_TRUE(Platform::OpenURL("https://example.org/market"));
    Platform::SetUrlOpenerForTests(nullptr);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"mailto:support@example.org?subject=Bug", "https://example.org/market"}));

    // Without an opener and with the dummy video driver (as every test runs) nothing is opened, and the
    // link itself (which may carry account data) is not logged.
    LogCapture log;
    EXPECT_FALSE(Platform::OpenURL("https://example.org/?token=s3cret"));
    EXPECT_FALSE(log.Contains({"s3cret"}));
}

TEST(PlatformSystem, QuitIsRequestedUntilCleared) {
    Platform::ClearQuitRequest();
    EXPECT_FALSE(Platform::QuitRequested());
    Platform::Quit();
    EXPECT_TRUE(Platform::QuitRequested());
    Platform::ClearQuitRequest();
    EXPECT_FALSE(Platform::QuitRequested());
    EXPECT_TRUE(std::regex_match(Platform::Version(), std::regex(R"(\d+\.\d+\.\d+)")));
}

TEST(PlatformLog, LinesArePrefixedByModuleAndReachTheLogFileAtOnceFromWarn) {
    testing::TempDir dir;
    LogCapture log;
    Log("Resources").info("before init");
    InitLogging(dir.path().string(), /*verbose=*/false);
    Log("Resources").warn("{}: {}: {}", "Levels/Configs/Level_7.json", "iWaves", "missing");
    Log("Audio").debug("hidden unless verbose");

    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[Resources] before init",
                                                     "[Resources] Levels/Configs/Level_7.json: iWaves: missing"}));
    // Flushed on warn: the line is on disk now, not when the timer next runs.
    auto file = ReadFile(dir.File("lastline.log"));
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("[Resources] Levels/Configs/Level_7.json: iWaves: missing"), std::string::npos);

    InitLogging(dir.path().string(), /*verbose=*/true);
    Log("Audio").debug("now shown");
    EXPECT_TRUE(log.Contains({"[Audio] now shown"}));
    EXPECT_EQ(&Log("Audio"), &Log("Audio"));
    InitLogging(dir.path().string(), /*verbose=*/false);  // later tests in this process expect the usual level
}

}  // namespace
}  // namespace engine
