#include "game/data/PlayerSaveFile.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

#include "DataTestSupport.hpp"
#include "FakeFileSystem.hpp"
#include "engine/platform/Log.hpp"
#include "game/data/PlayerDataXml.hpp"
#include "game/data/TheEncryptionManager.hpp"
#include "support/Checked.hpp"

using E = TheEnumManager;
using Outcome = PlayerSaveFile::LoadOutcome;

namespace {
const std::string kPath = "/data/PlayerData.xml";

ThePlayerData Record(int gems) {
    ThePlayerData d = data_test::FullRecord();
    d.iGem = gems;
    return d;
}

std::vector<std::string> DamagedFiles(FakeFileSystem& fs) {
    std::vector<std::string> out;
    for (auto& name : fs.List("/data")) {
        if (name.rfind("PlayerData.xml.damaged-", 0) == 0) out.push_back(name);
    }
    return out;
}

// The gems of a loaded record, or nothing when none loaded: compared with the number a test expects, a
// missing record fails the comparison instead of being read.
std::optional<int> Gems(const std::optional<ThePlayerData>& record) {
    return record ? std::optional<int>(record->iGem) : std::nullopt;
}

// What the fake disk holds at `path`; a missing file is a failure and reads as no bytes.
std::string Bytes(FakeFileSystem& fs, const std::string& path) {
    auto bytes = fs.Read(path);
    EXPECT_TRUE(bytes.has_value()) << "no file at " << path;
    return bytes.value_or("");
}

// A file with a valid cipher whose XML says `xml`.
std::string Enciphered(const std::string& xml) {
    return TheEncryptionManager::EncryptData(xml);
}
}  // namespace

TEST(PlayerSaveFile, SavesOneLineOfBase64AndLoadsItBack) {
    FakeFileSystem fs;
    PlayerSaveFile file(kPath, fs);
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(file.Load().outcome, Outcome::NoFile);

    ASSERT_TRUE(file.Save(Record(321)));
    const std::string text = Bytes(fs, kPath);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(text.size() % 4, 0u);
    const auto cipher = TheEncryptionManager::FromBase64(text);
    ASSERT_HAS_VALUE(cipher);
    EXPECT_EQ(cipher->size() % 16, 0u);
    EXPECT_FALSE(fs.Exists(file.tempPath()));

    PlayerSaveFile again(kPath, fs);
    const auto loaded = again.Load();
    EXPECT_EQ(loaded.outcome, Outcome::Loaded);
    EXPECT_EQ(loaded.record, Record(321));
}

TEST(PlayerSaveFile, BackupIsRotatedOnlyFromAFileThatLoaded) {
    FakeFileSystem fs;
    PlayerSaveFile file(kPath, fs);
    ASSERT_TRUE(file.Save(Record(1)));
    EXPECT_FALSE(fs.Exists(file.backupPath()));  // nothing worth keeping before the first save
    ASSERT_TRUE(file.Save(Record(2)));
    EXPECT_EQ(file.Decode(Bytes(fs, file.backupPath())).record.iGem, 1);
    EXPECT_EQ(file.Decode(Bytes(fs, kPath)).record.iGem, 2);

    // A damaged file is moved aside, the backup loads, and the next save does not rotate anything over
    // the backup: it stays the last good copy.
    fs.Put(kPath, "garbage that is not base64");
    PlayerSaveFile later(kPath, fs);
    const auto loaded = later.Load();
    EXPECT_EQ(loaded.outcome, Outcome::LoadedBackup);
    EXPECT_EQ(Gems(loaded.record), 1);
    ASSERT_TRUE(later.Save(Record(3)));
    EXPECT_EQ(later.Decode(Bytes(fs, later.backupPath())).record.iGem, 1);
    ASSERT_TRUE(later.Save(Record(4)));
    EXPECT_EQ(later.Decode(Bytes(fs, later.backupPath())).record.iGem, 3);
}

// Every kind of bad file: the game starts, nothing crashes, and the bad bytes are kept.
TEST(PlayerSaveFile, BadFilesAreKeptAsideAndTheBackupIsUsed) {
    const std::string good = Enciphered(PlayerDataXml::Write(Record(500)));
    std::string corrupted = good;
    corrupted[corrupted.size() / 2] = corrupted[corrupted.size() / 2] == 'Q' ? 'R' : 'Q';
    std::string randomBytes;
    for (int i = 0; i < 300; ++i)
        randomBytes += static_cast<char>((i * 7919 + 13) % 256);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"corrupted", corrupted},
        {"truncated", good.substr(0, good.size() / 3)},
        {"random bytes", randomBytes},
        {"wrong pass phrase",
         TheEncryptionManager::EncryptData(PlayerDataXml::Write(Record(500)), "someone-elses-phrase!")},
        {"empty", ""},
        {"cipher of something else", Enciphered("just some text")},
    };
    for (const auto& c : cases) {
        for (bool withBackup : {false, true}) {
            FakeFileSystem fs;
            fs.Put(kPath, c.bytes);
            if (withBackup) fs.Put(kPath + ".bak", Enciphered(PlayerDataXml::Write(Record(77))));
            PlayerSaveFile file(kPath, fs);
            file.SetTimestampSource([] { return std::string("20260102-030405"); });
            const auto loaded = file.Load();
            ASSERT_HAS_VALUE(loaded.record) << c.what;
            if (withBackup) {
                EXPECT_EQ(loaded.outcome, Outcome::LoadedBackup) << c.what;
                EXPECT_EQ(loaded.record->iGem, 77) << c.what;
            } else {
                // A corrupted block may still leave a parsable record with garbled values; anything else
                // starts new.
                EXPECT_TRUE(loaded.outcome == Outcome::DamagedStartedNew ||
                            loaded.outcome == Outcome::DamagedReadLeniently)
                    << c.what;
                if (loaded.outcome == Outcome::DamagedStartedNew) {
                    EXPECT_EQ(*loaded.record, ThePlayerData{}) << c.what;
                }
            }
            EXPECT_FALSE(fs.Exists(kPath)) << c.what;
            ASSERT_TRUE(fs.Exists("/data/PlayerData.xml.damaged-20260102-030405")) << c.what;
            EXPECT_EQ(fs.Read("/data/PlayerData.xml.damaged-20260102-030405"), c.bytes) << c.what;
            // The next save writes a fresh file and leaves the damaged copy alone.
            ASSERT_TRUE(file.Save(*loaded.record));
            EXPECT_EQ(fs.Read("/data/PlayerData.xml.damaged-20260102-030405"), c.bytes) << c.what;
        }
    }
}

TEST(PlayerSaveFile, GarbledNumbersFallBackToTheBackupThenToLenientValues) {
    std::string xml = PlayerDataXml::Write(Record(900));
    const auto at = xml.find("<iGem>900</iGem>");
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, 16, "<iGem>9\x01\xfe</iGem>");
    std::string garbledLevel = PlayerDataXml::Write(Record(900));
    const auto lv = garbledLevel.find("<iCurrentLevel>14</iCurrentLevel>");
    garbledLevel.replace(lv, 33, "<iCurrentLevel>1@</iCurrentLevel>");

    {
        FakeFileSystem fs;
        fs.Put(kPath, Enciphered(xml));
        fs.Put(kPath + ".bak", Enciphered(PlayerDataXml::Write(Record(850))));
        PlayerSaveFile file(kPath, fs);
        const auto loaded = file.Load();
        EXPECT_EQ(loaded.outcome, Outcome::LoadedBackup);
        EXPECT_EQ(Gems(loaded.record), 850);
        EXPECT_EQ(DamagedFiles(fs).size(), 1u);
    }
    {
        // The backup is damaged too: the save file's readable values win, bad ones at their starting values.
        FakeFileSystem fs;
        fs.Put(kPath, Enciphered(xml));
        fs.Put(kPath + ".bak", Enciphered(garbledLevel));
        PlayerSaveFile file(kPath, fs);
        file.SetTimestampSource([] { return std::string("20260102-030405"); });
        const auto loaded = file.Load();
        EXPECT_EQ(loaded.outcome, Outcome::DamagedReadLeniently);
        ASSERT_HAS_VALUE(loaded.record);
        EXPECT_EQ(loaded.record->iGem, 200);
        EXPECT_EQ(loaded.record->iCurrentLevel, 14);
        EXPECT_EQ(loaded.record->LIST_WEAPON.size(), 10u);
        EXPECT_EQ(DamagedFiles(fs).size(), 2u);  // both kept, under distinct names
        EXPECT_FALSE(fs.Exists(file.backupPath()));
    }
}

TEST(PlayerSaveFile, AnUnknownGunLoadsWithThatEntrySkipped) {
    std::string xml = PlayerDataXml::Write(Record(10));
    const auto at = xml.find("<eWeapon>m134</eWeapon>");
    xml.replace(at, 23, "<eWeapon>railgun</eWeapon>");
    FakeFileSystem fs;
    fs.Put(kPath, Enciphered(xml));
    engine::LogCapture log;
    PlayerSaveFile file(kPath, fs);
    const auto loaded = file.Load();
    EXPECT_EQ(loaded.outcome, Outcome::Loaded);
    ASSERT_HAS_VALUE(loaded.record);
    EXPECT_EQ(loaded.record->LIST_WEAPON.size(), 9u);
    EXPECT_EQ(loaded.record->GetWeapon(E::WEAPON::m134), nullptr);
    EXPECT_NE(loaded.record->GetWeapon(E::WEAPON::firegun), nullptr);
    EXPECT_TRUE(log.Contains({"railgun", "skipped"}));
    EXPECT_TRUE(DamagedFiles(fs).empty());
}

TEST(PlayerSaveFile, DeleteTakesTheBackupAndTemporaryFileButKeepsDamagedOnes) {
    FakeFileSystem fs;
    PlayerSaveFile file(kPath, fs);
    ASSERT_TRUE(file.Save(Record(1)));
    ASSERT_TRUE(file.Save(Record(2)));
    fs.Put(file.tempPath(), "left over from a crash");
    fs.Put("/data/PlayerData.xml.damaged-20250101-000000", "old");
    file.Delete();
    EXPECT_FALSE(fs.Exists(kPath));
    EXPECT_FALSE(fs.Exists(file.backupPath()));
    EXPECT_FALSE(fs.Exists(file.tempPath()));
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(DamagedFiles(fs).size(), 1u);
    EXPECT_EQ(file.Load().outcome, Outcome::NoFile);
}

TEST(PlayerSaveFile, KeepsTheFiveNewestDamagedFiles) {
    FakeFileSystem fs;
    int second = 0;
    for (int i = 0; i < 8; ++i) {
        fs.Put(kPath, "broken " + std::to_string(i));
        PlayerSaveFile file(kPath, fs);
        file.SetTimestampSource([&] { return "20260101-0000" + std::to_string(10 + second++); });
        EXPECT_EQ(file.Load().outcome, Outcome::DamagedStartedNew);
    }
    const auto kept = DamagedFiles(fs);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(fs.Read("/data/" + kept.front()), "broken 3");
    EXPECT_EQ(fs.Read("/data/" + kept.back()), "broken 7");
}

// The power goes at every step of a save, twice over (the first save with no file, the next rotating the
// backup): afterwards the game always loads the old record or the new one, never nothing, never a mix.
TEST(PlayerSaveFile, PowerLossAtAnyStepLeavesTheOldOrTheNewRecord) {
    // How many mutating steps one save takes, measured on a clean run.
    FakeFileSystem probe;
    PlayerSaveFile probeFile(kPath, probe);
    ASSERT_TRUE(probeFile.Save(Record(1)));
    ASSERT_TRUE(probeFile.Save(Record(2)));
    const int stepsOfTwoSaves = probe.mutations();
    ASSERT_GE(stepsOfTwoSaves, 8);

    for (int failAt = 0; failAt <= stepsOfTwoSaves; ++failAt) {
        FakeFileSystem fs;
        fs.Put(kPath, PlayerSaveFile(kPath, fs).Encode(Record(100)));
        {
            PlayerSaveFile file(kPath, fs);
            ASSERT_EQ(file.Load().outcome, Outcome::Loaded);
            fs.FailFrom(failAt);
            file.Save(Record(101));
            file.Save(Record(102));
        }
        fs.PowerLoss();
        PlayerSaveFile after(kPath, fs);
        const auto loaded = after.Load();
        ASSERT_TRUE(loaded.outcome == Outcome::Loaded || loaded.outcome == Outcome::LoadedBackup)
            << "power lost at step " << failAt;
        ASSERT_HAS_VALUE(loaded.record) << "power lost at step " << failAt;
        const int gems = loaded.record->iGem;
        EXPECT_TRUE(gems == 100 || gems == 101 || gems == 102) << "power lost at step " << failAt << ": " << gems;
        EXPECT_EQ(loaded.record, Record(gems));
        EXPECT_TRUE(DamagedFiles(fs).empty()) << "power lost at step " << failAt;
        // And the game goes on saving from there.
        ASSERT_TRUE(after.Save(Record(103)));
        EXPECT_EQ(Gems(PlayerSaveFile(kPath, fs).Load().record), 103);
    }
}

TEST(PlayerSaveFile, AFailedWriteLeavesThePreviousSave) {
    FakeFileSystem fs;
    PlayerSaveFile file(kPath, fs);
    ASSERT_TRUE(file.Save(Record(1)));
    fs.FailFrom(fs.mutations());
    engine::LogCapture log;
    EXPECT_FALSE(file.Save(Record(2)));
    EXPECT_TRUE(log.Contains({"could not write"}));
    EXPECT_EQ(Gems(PlayerSaveFile(kPath, fs).Load().record), 1);
}

TEST(PlayerSaveFile, ASaveWrappedInLinesLoads) {
    // What `openssl enc -base64` and most encoders write: lines of 64 characters, each ending in a line break.
    const std::string text = Enciphered(PlayerDataXml::Write(Record(611)));
    std::string wrapped;
    for (size_t i = 0; i < text.size(); i += 64)
        wrapped += text.substr(i, 64) + (i % 128 == 0 ? "\n" : "\r\n");
    FakeFileSystem fs;
    fs.Put(kPath, wrapped);
    const auto loaded = PlayerSaveFile(kPath, fs).Load();
    EXPECT_EQ(loaded.outcome, Outcome::Loaded);
    EXPECT_EQ(Gems(loaded.record), 611);
}

// A file too large to be a save is damage: moved aside without being read, and the backup loads. A sparse
// file on the real file system, so the size is real but costs no disk.
TEST(PlayerSaveFile, AnOversizedSaveIsMovedAsideUnreadAndTheBackupLoads) {
    const auto folder = std::filesystem::temp_directory_path() / ("lastline_big_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "PlayerData.xml").string();
    {
        std::ofstream(path + ".bak") << Enciphered(PlayerDataXml::Write(Record(611)));
        std::ofstream big(path);
    }
    std::filesystem::resize_file(path, PlayerSaveFile::kMaxFileBytes + 1);
    PlayerSaveFile file(path);
    file.SetTimestampSource([] { return std::string("20260102-030405"); });
    engine::LogCapture log;
    const auto loaded = file.Load();
    EXPECT_EQ(loaded.outcome, Outcome::LoadedBackup);
    EXPECT_EQ(Gems(loaded.record), 611);
    EXPECT_TRUE(log.Contains({"16777217 bytes", "not read", "PlayerData.xml.damaged-20260102-030405"}));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(folder / "PlayerData.xml.damaged-20260102-030405"),
              PlayerSaveFile::kMaxFileBytes + 1);
    std::filesystem::remove_all(folder);
}

// Something odd left at the temporary name on the real disk: a link is not written through (it would overwrite
// what it points at) and a named pipe does not hold the save until something reads it. Each is replaced by
// the new save.
TEST(PlayerSaveFile, AnOddEntryAtTheTemporaryNameIsReplacedNotWrittenThrough) {
    const auto folder = std::filesystem::temp_directory_path() / ("lastline_odd_temp_" + std::to_string(::getpid()));
    const struct {
        const char* what;
        std::function<void(const std::string& temp, const std::string& outside)> make;
    } cases[] = {
        {"a link to a file elsewhere",
         [](const std::string& temp, const std::string& outside) { std::filesystem::create_symlink(outside, temp); }},
        {"a named pipe", [](const std::string& temp, const std::string&) { ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        const std::string path = (folder / "data" / "PlayerData.xml").string();
        const std::string outside = (folder / "elsewhere.txt").string();
        std::ofstream(outside) << "not the game's";
        PlayerSaveFile file(path);
        ASSERT_TRUE(file.Save(Record(1)));
        c.make(file.tempPath(), outside);
        auto saved = std::async(std::launch::async, [&] { return file.Save(Record(2)); });
        if (saved.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "the save waits on the pipe";
            // Both ends held open let the save's write and its sync's open go on, so the test ends.
            const int reader = ::open(file.tempPath().c_str(), O_RDONLY | O_NONBLOCK);
            const int writer = ::open(file.tempPath().c_str(), O_WRONLY | O_NONBLOCK);
            saved.wait();
            ::close(writer);
            ::close(reader);
            continue;
        }
        EXPECT_TRUE(saved.get());
        EXPECT_EQ(Gems(PlayerSaveFile(path).Load().record), 2);
        std::ifstream in(outside);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "not the game's")
            << "the save went through the link into the file it points at";
    }
    std::filesystem::remove_all(folder);
}

// Every message says which file, what was there and the system's reason, and never claims a save that
// does not exist.
TEST(PlayerSaveFile, FileSystemFailuresAreReportedWithTheirReason) {
    const std::string good = Enciphered(PlayerDataXml::Write(Record(42)));
    {
        SCOPED_TRACE("a folder where the save should be");
        FakeFileSystem fs;
        fs.PutDirectory(kPath);
        fs.Put(kPath + ".bak", good);
        PlayerSaveFile file(kPath, fs);
        file.SetTimestampSource([] { return std::string("20260102-030405"); });
        EXPECT_TRUE(file.Exists());
        engine::LogCapture log;
        const auto loaded = file.Load();
        EXPECT_EQ(loaded.outcome, Outcome::LoadedBackup);
        EXPECT_TRUE(log.Contains({"PlayerData.xml", "is a folder, not a file", "damaged-20260102-030405"}));
        // Moved aside, the folder no longer stands in the way of the saves.
        EXPECT_TRUE(file.Save(Record(43)));
        EXPECT_EQ(Gems(PlayerSaveFile(kPath, fs).Load().record), 43);
    }
    {
        SCOPED_TRACE("a save that cannot be read");
        FakeFileSystem fs;
        fs.Put(kPath, good);
        fs.DenyReading(kPath);
        fs.Put(kPath + ".bak", Enciphered(PlayerDataXml::Write(Record(41))));
        engine::LogCapture log;
        EXPECT_EQ(Gems(PlayerSaveFile(kPath, fs).Load().record), 41);
        EXPECT_TRUE(log.Contains({"PlayerData.xml", "cannot be read", std::strerror(EACCES)}));
    }
    const struct {
        const char* what;
        bool earlierSave;
        int error;
        int failAt;  // mutation steps after the start of the save: write, sync, rename...
        const char* says;
    } cases[] = {
        {"full disk, first save", false, ENOSPC, 0, "there is no earlier save"},
        {"full disk, later save", true, ENOSPC, 0, "the previous save is intact"},
        {"no permission to replace the file", true, EACCES, 2, "the previous save is intact"},
        {"no permission, first save", false, EACCES, 2, "there is no earlier save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileSystem fs;
        PlayerSaveFile file(kPath, fs);
        if (c.earlierSave) {
            ASSERT_TRUE(file.Save(Record(1)));
        }
        fs.FailFrom(fs.mutations() + c.failAt, c.error);
        engine::LogCapture log;
        EXPECT_FALSE(file.Save(Record(2)));
        EXPECT_TRUE(log.Contains({"PlayerData.xml", std::strerror(c.error), c.says}));
        EXPECT_FALSE(log.Contains({"intact"}) && !c.earlierSave);
    }
}
