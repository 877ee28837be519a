/*
 * Exercises the process-wide Prefs store through its file: setters change memory, Save writes it
 * out, and Open replaces memory with what a file holds. Reopening after Save is therefore how the
 * tests show that a value reached the disk. Because the store is shared, each test opens a path in
 * a fresh temporary folder before using it, so no entries carry over from the test before.
 * Missing, damaged and partly usable files must all leave a store that works, and a failed Save
 * must leave the old file in place.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>

#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "support/Checked.hpp"
#include "support/TempDir.hpp"

namespace engine {
namespace {

using testing::TempDir;

// Binary mode keeps the bytes exactly as given, and the temporary stream closes at the end of the
// statement, so the file is complete when this returns.
void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(PlatformPrefs, SavedEntriesReloadWithTheirTypes) {
    TempDir dir;
    const std::string file = dir.File("prefs.json");
    Prefs::Open(file);
    Prefs::SetString("Sound", "off");
    // Quotes and a newline need escaping in JSON, and the last two bytes are one UTF-8 character;
    // all must come back unchanged.
    Prefs::SetString("Wallet", "acc-\"42\"\n\xC3\xA9");
    Prefs::SetInt("firsttime", 1);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetFloat("volume", 0.1f);
    Prefs::SetFloat("whole", 3.0f);  // must stay a float, not turn into an int in the file
    ASSERT_TRUE(Prefs::Save());

    // Without this step the reads below could be answered from memory and would prove nothing
    // about the file.
    Prefs::Open(dir.File("other.json"));  // forget everything in memory
    EXPECT_FALSE(Prefs::HasKey("Sound"));

    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetString("Sound"), "off");
    EXPECT_EQ(Prefs::GetString("Wallet"), "acc-\"42\"\n\xC3\xA9");
    EXPECT_EQ(Prefs::GetInt("firsttime"), 1);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
    // Reading an entry of another type gives the default, so a 3.0 that came back from the file as
    // an int would show up here as -1.
    EXPECT_EQ(Prefs::GetFloat("whole", -1), 3.0f);
    const auto text = ReadFile(file);
    ASSERT_HAS_VALUE(text);
    // The comma makes the match exact: 0.1f written with the digits of a double would read
    // 0.10000000149011612 and not match.
    EXPECT_NE(text->find("\"volume\": 0.1,"), std::string::npos) << *text;
}

TEST(PlatformPrefs, FloatsSurviveTheFileExactly) {
    TempDir dir;
    const std::string file = dir.File("prefs.json");
    // Covers the edges of float: the largest finite value, the smallest subnormal (1e-45f) and
    // negative zero. 16777217 is 2^24 + 1, which a float cannot hold, so the value stored is
    // already rounded to 16777216.
    const float values[] = {0.1f, 1.0f / 3.0f, -2.5e-30f, 3.4028235e38f, 1e-45f, 16777217.0f, -0.0f};
    Prefs::Open(file);
    for (size_t i = 0; i < std::size(values); ++i)
        Prefs::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(file);
    for (size_t i = 0; i < std::size(values); ++i) {
        float got = Prefs::GetFloat("f" + std::to_string(i), 99.0f);
        // Compares bits because -0.0f == 0.0f is true, so a lost sign would pass an ordinary
        // comparison. The default 99 is not among the values, so a missing key fails too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(values[i])) << values[i];
    }
}

TEST(PlatformPrefs, ReadsOfAnotherTypeOrAMissingKeyGiveTheDefault) {
    TempDir dir;
    Prefs::Open(dir.File("prefs.json"));
    // The text looks like a number on purpose: GetInt and GetFloat must not convert it.
    Prefs::SetString("s", "12");
    Prefs::SetInt("i", 7);
    Prefs::SetFloat("f", 2.5f);

    struct Case {
        const char* key;
        std::string str;
        int i;
        float f;
    } cases[] = {
        {"s", "12", -1, -1.0f},
        {"i", "def", 7, -1.0f},
        {"f", "def", -1, 2.5f},
        {"absent", "def", -1, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetString(c.key, "def"), c.str);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.i);
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.f);
    }
    Prefs::SetInt("s", 5);  // setting replaces the type as well as the value
    EXPECT_EQ(Prefs::GetString("s", "def"), "def");
    EXPECT_EQ(Prefs::GetInt("s"), 5);
}

TEST(PlatformPrefs, DeleteKeyAndDeleteAllReachTheFile) {
    TempDir dir;
    const std::string file = dir.File("prefs.json");
    Prefs::Open(file);
    Prefs::SetString("Sound", "on");
    Prefs::SetString("Music", "on");
    Prefs::SetString("Wallet", "w");
    Prefs::DeleteKey("Wallet");
    // Deleting a key that does not exist must do no harm to the other entries.
    Prefs::DeleteKey("never-set");
    EXPECT_FALSE(Prefs::HasKey("Wallet"));
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(file);
    EXPECT_TRUE(Prefs::HasKey("Music"));
    EXPECT_FALSE(Prefs::HasKey("Wallet"));

    // The file still holds Sound and Music from the save above, so their absence after reopening
    // shows that the empty store was written over them.
    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::HasKey("Sound"));
    EXPECT_FALSE(Prefs::HasKey("Music"));
}

TEST(PlatformPrefs, MissingFileStartsEmptyAndIsCreatedBySave) {
    TempDir dir;
    const std::string file = dir.File("prefs.json");
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::HasKey("firsttime"));
    // Open alone creates nothing; the file appears only with Save.
    EXPECT_FALSE(std::filesystem::exists(file));
    Prefs::SetInt("firsttime", 1);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(PlatformPrefs, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string damaged[] = {
        "",                             // truncated to nothing
        "{\"Sound\": \"on\"",           // cut off mid-way
        "[1, 2, 3]",                    // valid JSON, wrong shape
        "\"just a string\"",            //
        std::string(5000, '['),         // hostile nesting
        "{\"a\": 1} trailing garbage",  //
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.substr(0, 40));
        // A new folder for each case, so a ".bad" file left by an earlier one cannot satisfy the
        // checks below.
        TempDir dir;
        const std::string file = dir.File("prefs.json");
        WriteRaw(file, bytes);
        LogCapture log;
        Prefs::Open(file);
        EXPECT_FALSE(Prefs::HasKey("Sound"));
        EXPECT_FALSE(std::filesystem::exists(file));
        // The damaged content is kept byte for byte under the new name, so it can still be looked
        // at or recovered.
        EXPECT_EQ(ReadFile(file + ".bad"), bytes);
        EXPECT_TRUE(log.Contains({"[Prefs]", file, "moved aside"}));

        Prefs::SetString("Sound", "off");  // the store works on after the damage
        ASSERT_TRUE(Prefs::Save());
        Prefs::Open(file);
        EXPECT_EQ(Prefs::GetString("Sound"), "off");
    }
}

TEST(PlatformPrefs, EntriesOfUnsupportedTypesAreDroppedTheRestKept) {
    TempDir dir;
    const std::string file = dir.File("prefs.json");
    WriteRaw(file, R"({"Sound": "on", "list": [1], "flag": true, "nothing": null, "n": 4})");
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetString("Sound"), "on");
    EXPECT_EQ(Prefs::GetInt("n"), 4);
    EXPECT_FALSE(Prefs::HasKey("list"));
    EXPECT_FALSE(Prefs::HasKey("flag"));
    EXPECT_FALSE(Prefs::HasKey("nothing"));
    EXPECT_TRUE(std::filesystem::exists(file));  // not damage: nothing moved aside
}

// "Not there" and "there but unreadable" are different answers: the save file's first-start rule deletes a
// save only on the first.
TEST(PlatformPrefs, TheStoreKnowsWhetherTheFileWasMissingReadOrDamaged) {
    // KeyWasUnreadable tells a lost entry from one that was never there. A damaged file could have
    // held any key, so both keys count as unreadable; in the good file only "flag" does, because a
    // bool is not a supported type; a missing file has lost nothing.
    const struct {
        const char* what;
        std::string bytes;  // "(none)": no file; "(folder)": a folder in its place; "(huge)": 16 MiB + 1
        Prefs::FileState state;
        bool soundUnreadable, flagUnreadable;
    } cases[] = {
        {"no file", "(none)", Prefs::FileState::Missing, false, false},
        {"a good file", R"({"Sound": "on", "flag": true})", Prefs::FileState::Read, false, true},
        {"a damaged file", R"({"Sound": "on")", Prefs::FileState::Damaged, true, true},
        {"a folder", "(folder)", Prefs::FileState::Damaged, true, true},
        {"too large to read", "(huge)", Prefs::FileState::Damaged, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = dir.File("prefs.json");
        if (c.bytes == "(folder)") {
            std::filesystem::create_directory(file);
        } else if (c.bytes == "(huge)") {
            // Starts as a good file and is then stretched to one byte over the limit, which avoids
            // building a 16 MiB string. The "not read" message checked below shows that the size
            // was the reason for refusing it.
            WriteRaw(file, R"({"Sound": "on"})");
            std::filesystem::resize_file(file, kMaxDataFileBytes + 1);
        } else if (c.bytes != "(none)") {
            WriteRaw(file, c.bytes);
        }
        LogCapture log;
        Prefs::Open(file);
        EXPECT_EQ(Prefs::OpenedFileState(), c.state);
        EXPECT_EQ(Prefs::KeyWasUnreadable("Sound"), c.soundUnreadable);
        EXPECT_EQ(Prefs::KeyWasUnreadable("flag"), c.flagUnreadable);
        // This holds for the folder as well: whatever occupied the path is moved away, which
        // leaves it free for the next Save.
        if (c.state == Prefs::FileState::Damaged) {
            EXPECT_TRUE(log.Contains({file, "moved aside"}));
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        if (c.bytes == "(huge)") {
            EXPECT_TRUE(log.Contains({"16777217 bytes", "not read"}));
            EXPECT_EQ(std::filesystem::file_size(file + ".bad"), kMaxDataFileBytes + 1);
        }
        // Once the game sets or clears an entry, what the file held no longer matters.
        Prefs::SetString("Sound", "off");
        EXPECT_FALSE(Prefs::KeyWasUnreadable("Sound"));
        // "flag" was never set here, so it takes DeleteAll to clear its mark.
        Prefs::DeleteAll();
        EXPECT_FALSE(Prefs::KeyWasUnreadable("flag"));
    }
}

TEST(PlatformPrefs, NonFiniteFloatIsRefusedAndTheOldValueKept) {
    TempDir dir;
    Prefs::Open(dir.File("prefs.json"));
    // JSON has no way to write infinity or NaN, so the setter has to refuse them; 1.5 must survive
    // both attempts.
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetFloat("f", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
}

TEST(PlatformPrefs, FailedSaveReportsFalseAndKeepsTheOldFile) {
    TempDir dir;
    const std::string file = dir.File("prefs.json");
    Prefs::Open(file);
    Prefs::SetString("Sound", "on");
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetString("Sound", "off");
    // Makes the rename step of writing a file fail. It is set back to None right after the Save,
    // so that later saves are not affected.
    FilesTesting::FailStepForTests(FilesTesting::Step::Rename);
    EXPECT_FALSE(Prefs::Save());
    FilesTesting::FailStepForTests(FilesTesting::Step::None);
    // Memory held "off" at this point; reopening shows that the file still has the "on" of the
    // last successful save.
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetString("Sound"), "on");
}

}  // namespace
}  // namespace engine
