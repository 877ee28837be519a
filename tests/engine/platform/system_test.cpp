#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <regex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "support/Checked.hpp"
#include "support/TempDir.hpp"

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
    ASSERT_HAS_VALUE(file);
    EXPECT_NE(file->find("[Resources] Levels/Configs/Level_7.json: iWaves: missing"), std::string::npos);

    InitLogging(dir.path().string(), /*verbose=*/true);
    Log("Audio").debug("now shown");
    EXPECT_TRUE(log.Contains({"[Audio] now shown"}));
    EXPECT_EQ(&Log("Audio"), &Log("Audio"));
    InitLogging(dir.path().string(), /*verbose=*/false);  // later tests in this process expect the usual level
}

// A named pipe where the log file goes would make the game wait for a reader before its first frame.
TEST(PlatformLog, ALogFileThatIsAPipeIsLeftAloneAndTheLogGoesOn) {
    testing::TempDir dir;
    const std::string pipe = dir.File("lastline.log");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    LogCapture log;
    auto init = std::async(std::launch::async, [&] { InitLogging(dir.path().string(), /*verbose=*/false); });
    if (init.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "InitLogging waits for a reader on the pipe";
        const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // lets the blocked open go on
        init.wait();
        close(reader);
    }
    EXPECT_TRUE(log.Contains({"lastline.log is not an ordinary file"}));
    Log("Game").warn("still logged");
    EXPECT_TRUE(log.Contains({"[Game] still logged"}));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    std::filesystem::remove(pipe);
    InitLogging(dir.path().string(), /*verbose=*/false);  // a usual log file, as the tests before left it
}

TEST(PlatformLogDeathTest, AnUncaughtExceptionLeavesTheLastLinesOnDisk) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dying child is a fresh run of this program, so it cannot see our temporary folder's random name; both
    // sides derive it from the parent's process id instead.
    auto folderOf = [](long pid) {
        return (std::filesystem::temp_directory_path() / ("lastline_log_death_" + std::to_string(pid))).string();
    };
    const std::string folder = folderOf(getpid());
    std::filesystem::remove_all(folder);
    EXPECT_DEATH(
        {
            std::string childFolder = folderOf(getppid());
            std::filesystem::create_directories(childFolder);
            InitLogging(childFolder, /*verbose=*/false);
            Log("Game").info("last words");  // info is below the flush-at-once level
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        "");
    auto file = ReadFile(folder + "/lastline.log");
    std::filesystem::remove_all(folder);
    ASSERT_HAS_VALUE(file);
    EXPECT_NE(file->find("[Game] last words"), std::string::npos);
    EXPECT_NE(file->find("[Log] terminating: boom"), std::string::npos);
}

}  // namespace
}  // namespace engine
