#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "support/TempDir.hpp"

namespace engine {
namespace {

using testing::TempDir;

// Points the asset folder at a temporary one for the test and back afterwards.
class AssetFolder {
public:
    AssetFolder() : _old(Paths::AssetDir()) { Paths::SetAssetDir(dir.path().string()); }
    ~AssetFolder() { Paths::SetAssetDir(_old); }
    TempDir dir;

private:
    std::string _old;
};

TEST(PlatformFiles, ReadAssetReadsUnderTheAssetFolderAndMissingIsNone) {
    AssetFolder assets;
    std::filesystem::create_directories(assets.dir.path() / "Levels" / "Configs");
    std::string bytes("{\"a\":1}\0\xff", 9);  // binary-safe
    std::ofstream(assets.dir.File("Levels/Configs/Level_7.json"), std::ios::binary) << bytes;

    EXPECT_EQ(ReadAsset("Levels/Configs/Level_7.json"), bytes);
    EXPECT_EQ(ReadAsset("Levels/Configs/Level_8.json"), std::nullopt);
    EXPECT_EQ(ReadAsset("Levels/Configs"), std::nullopt);  // a folder is not an asset
}

TEST(PlatformFiles, ReadAssetRefusesPathsThatLeaveTheAssetFolder) {
    AssetFolder assets;
    TempDir outside;
    std::ofstream(outside.File("secret.txt")) << "x";
    const std::string escapes[] = {outside.File("secret.txt"), "../secret.txt", "Levels/../../secret.txt",
                                   "Levels\\..\\..\\x", ""};
    for (const std::string& path : escapes) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(ReadAsset(path), std::nullopt);
        EXPECT_TRUE(log.Contains({"[Files]", "refused"}));
    }
}

TEST(PlatformFiles, ReadFileMissingIsNone) {
    TempDir dir;
    EXPECT_EQ(ReadFile(dir.File("nope")), std::nullopt);
    std::ofstream(dir.File("empty")).close();  // an empty file
    EXPECT_EQ(ReadFile(dir.File("empty")), std::string());
}

TEST(PlatformFiles, WriteFileAtomicReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string file = dir.File("PlayerData.xml");
    ASSERT_TRUE(WriteFileAtomic(file, "first"));
    ASSERT_TRUE(WriteFileAtomic(file, std::string(100000, 'x')));
    EXPECT_EQ(ReadFile(file), std::string(100000, 'x'));
    ASSERT_TRUE(WriteFileAtomic(file, ""));
    EXPECT_EQ(ReadFile(file), std::string());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PlatformFiles, WriteFileAtomicFailureAtAnyStepKeepsTheOldFile) {
    using FilesTesting::Step;
    for (Step step : {Step::Create, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        TempDir dir;
        const std::string file = dir.File("prefs.json");
        ASSERT_TRUE(WriteFileAtomic(file, "old content"));
        LogCapture log;
        FilesTesting::FailStepForTests(step);
        bool written = WriteFileAtomic(file, "new content");
        FilesTesting::FailStepForTests(Step::None);
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadFile(file), "old content");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary file left";
        EXPECT_TRUE(log.Contains({"[Files]", file, "failed"}));
    }
}

TEST(PlatformFiles, WriteFileAtomicIntoAMissingFolderFailsCleanly) {
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic(dir.File("no/such/folder/prefs.json"), "x"));
    EXPECT_TRUE(log.Contains({"[Files]", "prefs.json", "failed"}));
}

TEST(PlatformPaths, SetDataDirCreatesTheFolderAndStripsTheSeparator) {
    TempDir dir;
    const std::string old = Paths::DataDir();
    Paths::SetDataDir(dir.File("a/b") + "/");
    EXPECT_EQ(Paths::DataDir(), dir.File("a/b"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b")));
    Paths::SetDataDir(old);
    EXPECT_EQ(Paths::Join("", "x.json"), "x.json");
    EXPECT_EQ(Paths::Join("/d", "x.json"), "/d/x.json");
}

}  // namespace
}  // namespace engine
