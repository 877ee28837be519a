/*
 * Follows the player's save through its whole life: first start, return, reset, damage and the end
 * of the application. Tests prepare the save, its backup and the "firsttime" preference on disk,
 * start the managers, and then compare the record in memory with what is read back from the file.
 * The managers save when the world is destroyed, so the order of preparing files, starting and
 * tearing down matters throughout. Hooks such as fileSystem, tellPlayer and startMode are static
 * members of TheDataManager and have to be set before the start.
 */
#include "game/data/TheDataManager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"
#include "game/data/DataWorld.hpp"
#include "game/data/PlayerDataXml.hpp"
#include "game/data/TheEncryptionManager.hpp"

using E = TheEnumManager;
using data_test::DataWorld;

namespace {
// Runs a command and returns its standard output, read in blocks until the end and appended by
// length, so zero bytes survive. The exit status is not looked at: a command that fails, or a pipe
// that does not open, shows up as missing output in the caller's comparison. The smart pointer
// calls pclose only when there is a pipe.
std::string Shell(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    size_t n;
    while (pipe && (n = fread(buf, 1, sizeof buf, pipe.get())) > 0)
        out.append(buf, n);
    return out;
}
}  // namespace

// A first start must leave a complete record on disk, equal to the one in memory, and in a form
// that a tool outside the game can decipher. The outside check matters because a round trip
// through the game's own code would also pass if both directions were changed together.
TEST_F(DataWorld, FirstStartWritesANewRecordThatOpensslCanRead) {
    Boot();
    EXPECT_EQ(engine::Prefs::GetInt("firsttime"), 1);
    EXPECT_EQ(data->PATH_OF_PLAYER_DATA_XML, savePath());
    EXPECT_EQ(data->lastLoadOutcome(), std::nullopt);  // no file: the first save, no load

    const ThePlayerData d = OnDisk();
    EXPECT_EQ(d.iGem, 200);
    EXPECT_EQ(d.iCurrentDay, -1);
    EXPECT_EQ(d.LIST_WEAPON.size(), 10u);
    EXPECT_EQ(d.LIST_DEFENSE.size(), 3u);
    EXPECT_EQ(d.LIST_UPGRADE.size(), 20u);
    EXPECT_EQ(d.LIST_SUPPORT.size(), 4u);
    EXPECT_EQ(d, record());

    // Every entry is the asset's starting data, with an empty magazine and no infinite ammunition.
    for (const auto& gun : weapons->LIST_WEAPON) {
        // The two fields overwritten below are the ones a first start resets; everything else must
        // match the asset exactly.
        WeData expected = gun->ORIGINAL_DATA;
        expected.iCurrentAmmoInMagazin = 0;
        expected.bIsInfiniteAmmo = false;
        ASSERT_NE(d.GetWeapon(expected.eWeapon), nullptr);
        EXPECT_EQ(*d.GetWeapon(expected.eWeapon), expected);
    }
    ASSERT_EQ(weapons->LIST_EQUIPED_WEAPON.size(), 1u);
    EXPECT_EQ(weapons->LIST_EQUIPED_WEAPON[0]->DATA().eWeapon, E::WEAPON::colt_python);

    // The command line deciphers the file into the XML form.
    std::string keyHex;
    // The -K option wants the key as hex digits, 32 of them for the 16 bytes of a 128-bit key. The
    // loop variable is unsigned so that a byte of 0x80 or more prints as two digits; a negative
    // char would be widened and print as eight.
    for (unsigned char c : TheEncryptionManager::KEY_FOR_ENCRYPTION.substr(0, 16)) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        keyHex += b;
    }
    const std::string xml = Shell("openssl enc -d -aes-128-ecb -K " + keyHex + " -base64 -A -in '" + savePath() + "'");
    EXPECT_EQ(xml, PlayerDataXml::Write(record()));
    EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ThePlayerData xmlns:xsi="));
}

// Counts the saves that reach the file system: a save writes its temporary file once.
class CountingFileSystem final : public SaveFileSystem {
public:
    int writes = 0;
    Entry Stat(const std::string& p) override { return Real().Stat(p); }
    std::optional<std::string> ReadAtMost(const std::string& p, std::uint64_t max) override {
        return Real().Read(p, max);
    }
    bool Write(const std::string& p, std::string_view b) override {
        ++writes;
        return Real().Write(p, b);
    }
    bool Sync(const std::string& p) override { return Real().Sync(p); }
    bool Rename(const std::string& a, const std::string& b) override { return Real().Rename(a, b); }
    bool SyncFolder(const std::string& f) override { return Real().SyncFolder(f); }
    bool Remove(const std::string& p) override { return Real().Remove(p); }
    std::vector<std::string> List(const std::string& f) override { return Real().List(f); }
};

// Start-up adds missing entries and ties the upgrades to the record, yet all of that must reach
// the disk in a single write. Both kinds of start are run, as they take different paths to the
// record.
TEST_F(DataWorld, StartUpWritesTheRecordOnceWithTheUpgradesInIt) {
    for (const bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "returning player" : "first start");
        if (returning) {
            engine::Prefs::SetInt("firsttime", 1);
            WriteSave(ThePlayerData{});  // a record from before the upgrades were tied
        }
        CountingFileSystem counting;
        // Installed after the prepared save is written, so the count covers only what start-up and
        // the later save point do.
        TheDataManager::fileSystem = &counting;
        Boot();
        EXPECT_EQ(counting.writes, 1);
        EXPECT_EQ(OnDisk().LIST_UPGRADE.size(), 20u);
        EXPECT_EQ(OnDisk(), record());
        record().iGem = 5;
        data->SaveDataPlayer();  // after start-up every save point writes at once
        EXPECT_EQ(counting.writes, 2);
        EXPECT_EQ(OnDisk().iGem, 5);
        // Destroying the world makes the managers save, so the counting file system must still be
        // installed and alive here. The pointer is cleared afterwards, before the object goes out
        // of scope at the end of this pass.
        world.reset();  // the managers save as the application ends
        TheDataManager::fileSystem = nullptr;
        world = std::make_unique<engine::World>();
        engine::Prefs::DeleteAll();
        std::filesystem::remove(savePath());
    }
}

TEST_F(DataWorld, ASaveWithoutTheFirstTimePreferenceIsDeletedWithItsBackup) {
    ThePlayerData old;
    old.iGem = 999;
    // The second save is what turns the first file into a backup. With only one, the test could
    // not show that the backup's 999 gems are gone as well.
    PlayerSaveFile file(savePath());
    ASSERT_TRUE(file.Save(old));
    ASSERT_TRUE(file.Save(old));  // leaves a backup too
    ASSERT_TRUE(std::filesystem::exists(savePath() + ".bak"));
    Boot();
    EXPECT_EQ(record().iGem, 200);
    EXPECT_EQ(OnDisk().iGem, 200);
    EXPECT_EQ(BackupGems(), 200);  // the backup, if any, is of the new record
}

// The first-start rule deletes the save, so only a preference file that is certainly a new player's may fire
// it: none at all, one without "firsttime", or "firsttime" as the integer 0. Anything unreadable or of another
// type keeps the save (three wins, 611 gems) and writes the entry again.
TEST_F(DataWorld, OnlyACertainFirstStartDeletesTheSave) {
    // The rows differ in the bytes of the preference file alone; the save beside it is the same in
    // each. A kept save shows as 611 gems, a deleted one as the 200 of a new record.
    const struct {
        const char* what;
        std::string prefs;  // the file's bytes; "(none)" for no file, "(folder)" for a folder in its place
        bool firstStart;
    } cases[] = {
        {"no preference file", "(none)", true},
        {"no entry", R"({"Sound": "on"})", true},
        {"the integer 0", R"({"firsttime": 0})", true},
        {"the integer 1", R"({"firsttime": 1})", false},
        {"another integer", R"({"firsttime": 7})", false},
        {"a float", R"({"firsttime": 1.0})", false},
        {"a string", R"({"firsttime": "1"})", false},
        {"a boolean", R"({"firsttime": true})", false},
        {"truncated", R"({"firsttime": 1)", false},
        {"not an object", "[1]", false},
        {"empty", "", false},
        {"a folder", "(folder)", false},
        {"too large to read", "(huge)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string prefs = dir.File("prefs.json");
        // An earlier row may have left a folder under this name, so remove_all is used, which
        // takes files and folders alike.
        std::filesystem::remove_all(prefs);
        std::filesystem::remove_all(prefs + ".bad");
        if (c.prefs == "(folder)") {
            std::filesystem::create_directory(prefs);
        } else if (c.prefs == "(huge)") {
            // The content itself is valid and says 1; the file is then stretched to one byte over
            // the limit, so its size is the only reason not to read it.
            std::ofstream(prefs) << R"({"firsttime": 1})";
            std::filesystem::resize_file(prefs, engine::kMaxDataFileBytes + 1);
        } else if (c.prefs != "(none)") {
            // The temporary stream closes at the end of the statement, so the bytes are on disk
            // before the preferences are opened. The "empty" row still creates a file of zero
            // length, which is a different case from having none.
            std::ofstream(prefs) << c.prefs;
        }
        ThePlayerData veteran;
        veteran.iGem = 611;
        veteran.LIST_STAR = {3, 3, 3};
        WriteSave(veteran);
        // The preferences are opened only now, after the file has been put in place, so that Boot
        // decides on this row's content.
        engine::Prefs::Open(prefs);
        engine::LogCapture log;
        Boot();
        EXPECT_EQ(record().iGem, c.firstStart ? 200 : 611);
        EXPECT_EQ(OnDisk().iGem, c.firstStart ? 200 : 611);
        EXPECT_EQ(log.Contains({"deleting the save"}), c.firstStart);
        // Whatever the file held, it now says "not the first start" in the proper form.
        engine::Prefs::Open(prefs);
        // The type is checked along with the value, because some rows begin with a 1 stored as a
        // float, string or boolean.
        EXPECT_EQ(engine::Prefs::TypeOf("firsttime"), engine::Prefs::EntryType::Int);
        EXPECT_EQ(engine::Prefs::GetInt("firsttime"), 1);
        // The world goes first: its managers save while they are destroyed, and a file removed
        // before that would be written again and leak into the next row.
        world.reset();
        world = std::make_unique<engine::World>();
        std::filesystem::remove(savePath());
        std::filesystem::remove(savePath() + ".bak");
    }
}

TEST_F(DataWorld, AReturningPlayerGetsOnlyTheMissingEntry) {
    engine::Prefs::SetInt("firsttime", 1);
    ThePlayerData saved;
    saved.iGem = 4321;
    saved.LIST_STAR = {3, 2};
    for (int i = 0; i < E::Count<E::WEAPON>(); ++i) {
        if (static_cast<E::WEAPON>(i) == E::WEAPON::m16) continue;  // added to the catalogue later
        saved.LIST_WEAPON.push_back(std::make_shared<WeData>(
            WeData{static_cast<E::WEAPON>(i), E::ITEM_LEVEL::level_4, true, i < 3, 50 + i, 3, i == 0, false}));
    }
    WriteSave(saved);

    Boot();
    EXPECT_EQ(data->lastLoadOutcome(), PlayerSaveFile::LoadOutcome::Loaded);
    EXPECT_EQ(record().iGem, 4321);
    ASSERT_EQ(record().LIST_WEAPON.size(), 10u);
    EXPECT_EQ(record().LIST_WEAPON.back()->eWeapon, E::WEAPON::m16);
    EXPECT_EQ(*record().LIST_WEAPON.back(), weapons->GetWeapon(E::WEAPON::m16)->ORIGINAL_DATA);
    // Comparing by index shows that the nine saved entries kept both place and content, with the
    // new one appended behind them. Writing i + 1 < size avoids subtracting from an unsigned size,
    // which would wrap on an empty list.
    for (size_t i = 0; i + 1 < record().LIST_WEAPON.size(); ++i)
        EXPECT_EQ(*record().LIST_WEAPON[i], *saved.LIST_WEAPON[i]);
    EXPECT_EQ(weapons->LIST_EQUIPED_WEAPON.size(), 3u);
    // The asset's live entry is the record's.
    EXPECT_EQ(&weapons->GetWeapon(E::WEAPON::ak47)->DATA(), record().GetWeapon(E::WEAPON::ak47));
}

// After the pass the asset and the record share one entry, even after the record's lists grow.
TEST_F(DataWorld, EntriesKeepTheirAddressWhenTheRecordGrows) {
    Boot();
    GunData* ak = weapons->GetWeapon(E::WEAPON::ak47);
    DefenseData* metal = weapons->GetDefense(E::DEFENSE::metal);
    SupportData* poison = weapons->GetSupport(E::SUPPORT::poison);
    // A thousand additions force the vectors to move their storage. The lists hold shared
    // pointers, so the entries themselves stay where they are; lists of plain values would leave
    // the assets pointing at freed memory.
    for (int i = 0; i < 1000; ++i) {
        record().LIST_WEAPON.push_back(std::make_shared<WeData>());
        record().LIST_DEFENSE.push_back(std::make_shared<DeData>());
        record().LIST_SUPPORT.push_back(std::make_shared<SuData>());
    }
    // Written through the asset and read through the record, then the other way round for the gun,
    // to show that both see one object and not two equal copies.
    ak->DATA().iCurrentAmmo = 77;
    metal->DATA().eLevel = E::ITEM_LEVEL::level_5;
    poison->DATA().iCurrentValue = 9;
    EXPECT_EQ(record().GetWeapon(E::WEAPON::ak47)->iCurrentAmmo, 77);
    EXPECT_EQ(record().GetDefense(E::DEFENSE::metal)->eLevel, E::ITEM_LEVEL::level_5);
    EXPECT_EQ(record().GetSupport(E::SUPPORT::poison)->iCurrentValue, 9);
    record().GetWeapon(E::WEAPON::ak47)->iCurrentAmmo = 78;
    EXPECT_EQ(ak->DATA().iCurrentAmmo, 78);
}

TEST_F(DataWorld, ResetWipesProgressAndStartsOver) {
    int tutorials = 0;
    engine::Prefab tutorial{"Tutorial", [&](engine::World& w) {
                                ++tutorials;
                                return w.CreateObject("Tutorial");
                            }};
    // The managers are built by hand here because objTutorial has to be set before the build ends
    // and they start.
    world->BeginBuild();
    auto* obj = world->CreateObject("Managers");
    data = obj->AddComponent<TheDataManager>();
    data->objTutorial = &tutorial;
    weapons = obj->AddComponent<TheWeaponManager>();
    upgrades = obj->AddComponent<TheUpgradeManager>();
    world->EndBuild();
    Step();
    EXPECT_EQ(tutorials, 1);  // a new player gets the tutorial

    record().iGem = 5000;
    record().SetStar(0, 3);
    record().GetWeapon(E::WEAPON::ak47)->bUnlocked = true;
    // Saving twice puts the 5000 gems into the backup as well as the save, so the backup check
    // after the reset has old progress to catch.
    data->SaveDataPlayer();
    data->SaveDataPlayer();
    engine::Prefs::SetString("Sound", "off");
    engine::Prefs::SetString("Wallet", "acc-1");
    ASSERT_TRUE(std::filesystem::exists(savePath() + ".bak"));

    // The gun asset outlives the reset while its record entry is replaced, so this pointer, taken
    // beforehand, can show that the asset was tied again.
    GunData* ak = weapons->GetWeapon(E::WEAPON::ak47);
    services.calls.clear();
    data->ResetGame();

    // The list was cleared just before the reset, and the comparison covers order as well as
    // content: the tutorial is destroyed and the token deleted before the menu scene is loaded.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"destroyTutorial", "deleteToken", "scene:Menu"}));
    EXPECT_FALSE(engine::Prefs::HasKey("Sound"));
    EXPECT_FALSE(engine::Prefs::HasKey("Wallet"));
    // The wipe clears the preferences, so this entry has to be written again; otherwise the next
    // start would count as a first one and delete the new save.
    EXPECT_EQ(engine::Prefs::GetInt("firsttime"), 1);
    EXPECT_EQ(record().iGem, 200);
    EXPECT_EQ(record().GetTotalStar(), 0);
    EXPECT_FALSE(record().GetWeapon(E::WEAPON::ak47)->bUnlocked);
    EXPECT_EQ(&ak->DATA(), record().GetWeapon(E::WEAPON::ak47));  // tied to the new record
    EXPECT_EQ(OnDisk(), record());
    EXPECT_EQ(BackupGems(), 200);  // old progress cannot come back through the backup
    EXPECT_EQ(tutorials, 2);
}

TEST_F(DataWorld, ReturningPlayerWithStarsGetsNoTutorialAndTheRecordIsSavedAtTheEnd) {
    engine::Prefs::SetInt("firsttime", 1);
    ThePlayerData saved;
    saved.LIST_STAR = {1};
    WriteSave(saved);
    int tutorials = 0;
    engine::Prefab tutorial{"Tutorial", [&](engine::World& w) {
                                ++tutorials;
                                return w.CreateObject("Tutorial");
                            }};
    world->BeginBuild();
    auto* obj = world->CreateObject("Managers");
    data = obj->AddComponent<TheDataManager>();
    data->objTutorial = &tutorial;
    obj->AddComponent<TheWeaponManager>();
    obj->AddComponent<TheUpgradeManager>();
    world->EndBuild();
    Step();
    EXPECT_EQ(tutorials, 0);

    record().iGem = 31337;  // changed without a save point
    world.reset();          // the application ends
    EXPECT_EQ(OnDisk().iGem, 31337);
}

TEST_F(DataWorld, ASecondDataManagerRemovesItselfAndSavesNothing) {
    Boot();
    record().iGem = 777;
    data->SaveDataPlayer();
    auto* copy = world->CreateObject("Managers (reloaded)");
    auto* second = copy->AddComponent<TheDataManager>();
    copy->AddComponent<TheWeaponManager>();
    copy->AddComponent<TheUpgradeManager>();
    // After these steps the second manager may already be destroyed, so its pointer is only
    // compared below and not followed.
    Step(2);
    EXPECT_EQ(TheDataManager::Instance(), data);
    EXPECT_NE(second, data);
    EXPECT_EQ(OnDisk().iGem, 777);  // the copy's empty record never reached the file
}

TEST_F(DataWorld, ADamagedSaveStartsTheGameAndIsKept) {
    engine::Prefs::SetInt("firsttime", 1);
    {
        std::FILE* f = std::fopen(savePath().c_str(), "wb");
        std::fputs("\x01\x02 not a save at all \xff", f);
        std::fclose(f);
    }
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(data->lastLoadOutcome(), PlayerSaveFile::LoadOutcome::DamagedStartedNew);
    EXPECT_EQ(record().iGem, 200);
    EXPECT_EQ(record().LIST_WEAPON.size(), 10u);
    EXPECT_TRUE(log.Contains({"PlayerData.xml", "cannot be decoded"}));
    int kept = 0;
    // The copies are found by prefix, because what follows "damaged-" in the name is not fixed
    // here.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        kept += e.path().filename().string().starts_with("PlayerData.xml.damaged-");
    }
    EXPECT_EQ(kept, 1);
}

// A damaged save is told to the player once, in one error line and the dialog, saying what the game did and
// where the damaged copies are; a save that loads (or a missing one whose backup loads) tells nothing.
enum class OnDiskFile { Good, Damaged, None };
// One starting state on disk and what must come of it. The gem count tells where the record came
// from: 900 is the save, 4321 the backup and 200 a new record.
struct NoticeCase {
    const char* what;
    OnDiskFile save, backup;
    const char* says;  // what the line and the dialog say was done; null: nothing is told
    int copies;        // damaged copies moved aside
    int gems;          // the record the game goes on with
};

// GoogleTest finds this overload through the argument's type and prints the case's description in
// place of the raw bytes of the struct.
void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.what;
}

// DataWorld is already a fixture, so only the parameter interface is added; TestWithParam would
// bring in a second testing::Test base.
class DamagedSaveNotice : public DataWorld, public testing::WithParamInterface<NoticeCase> {
protected:
    // The hook is static and its lambda refers to a local of the test body, which is gone by now.
    // It is emptied before the base class tears down, and this also runs when an ASSERT ends the
    // body early.
    void TearDown() override {
        TheDataManager::tellPlayer = {};
        DataWorld::TearDown();
    }
};

TEST_P(DamagedSaveNotice, IsToldInOneLineAndTheDialog) {
    const NoticeCase& c = GetParam();
    auto write = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    // Produces the bytes of a save without writing them, so the save and the backup can be placed
    // independently; saving through PlayerSaveFile would manage the backup by itself.
    auto saved = [&](int gems) {
        ThePlayerData d;
        d.iGem = gems;
        return PlayerSaveFile(savePath()).Encode(d);
    };
    engine::Prefs::SetInt("firsttime", 1);
    SCOPED_TRACE(c.what);
    if (c.save != OnDiskFile::None) write(savePath(), c.save == OnDiskFile::Damaged ? "\x01 not a save" : saved(900));
    if (c.backup != OnDiskFile::None)
        write(savePath() + ".bak", c.backup == OnDiskFile::Damaged ? "neither is this" : saved(4321));
    std::vector<std::pair<std::string, std::string>> dialogs;
    TheDataManager::tellPlayer = [&](const std::string& title, const std::string& text) {
        dialogs.emplace_back(title, text);
    };
    engine::LogCapture log;
    Boot();

    EXPECT_EQ(record().iGem, c.gems);
    std::vector<std::string> copies;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("PlayerData.xml.damaged-")) copies.push_back(e.path().string());
    // Stops the test on a mismatch, since copies[0] is read further down.
    ASSERT_EQ(copies.size(), static_cast<size_t>(c.copies));
    if (!c.says) {
        EXPECT_FALSE(log.Contains({"was damaged"}));
        EXPECT_TRUE(dialogs.empty());
        return;
    }
    // Two damaged files must still give one line and one dialog, with both copies named in each.
    int lines = 0;
    for (const std::string& line : log.Lines())
        lines += line.find("the save PlayerData.xml was damaged") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains({"the save PlayerData.xml was damaged", c.says, copies[0]}));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].first.find("save was damaged"), std::string::npos);
    EXPECT_NE(dialogs[0].second.find(c.says), std::string::npos) << dialogs[0].second;
    for (const std::string& copy : copies) {
        EXPECT_TRUE(log.Contains({"the save PlayerData.xml was damaged", copy}));
        EXPECT_NE(dialogs[0].second.find(copy), std::string::npos) << dialogs[0].second;
    }
}

using D = OnDiskFile;
// Test names may hold only letters, digits and underscores, and the descriptions contain spaces
// and commas, so the names are made from the index.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveNotice,
    testing::Values(NoticeCase{"a damaged save, a good backup", D::Damaged, D::Good, "restored", 1, 4321},
                    NoticeCase{"both damaged", D::Damaged, D::Damaged, "new record", 2, 200},
                    NoticeCase{"a damaged save, no backup", D::Damaged, D::None, "new record", 1, 200},
                    NoticeCase{"a healthy save", D::Good, D::Good, nullptr, 0, 900},
                    NoticeCase{"a missing save, a good backup", D::None, D::Good, nullptr, 0, 4321}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(DataWorld, ModeGameInfoStarsAndCheckIn) {
    TheDataManager::startMode = TheDataManager::MODE::Debug;
    Boot();
    EXPECT_EQ(data->eMode, TheDataManager::MODE::Debug);
    EXPECT_EQ(data->TOTAL_LEVEL_IN_GAME, 45);
    ASSERT_NE(data->GAME_INFO(), nullptr);
    EXPECT_EQ(data->GAME_INFO()->ePlatform, E::PLATFROM::android);
    EXPECT_FALSE(data->GAME_INFO()->strEmailReport.empty());

    // The last pair uses a value outside the enum, for which the answer is -1 instead of a star
    // count.
    const std::pair<E::DIFFICUFT, int> stars[] = {{E::DIFFICUFT::easy, 1},
                                                  {E::DIFFICUFT::normal, 2},
                                                  {E::DIFFICUFT::nightmare, 3},
                                                  {static_cast<E::DIFFICUFT>(7), -1}};
    for (auto [difficulty, expected] : stars) {
        record().CURRENT_DIFFICUFT = difficulty;
        EXPECT_EQ(data->CalculateStar(), expected);
    }

    // The check-in reads today's date from the game clock and the reward table's size from the manager.
    EXPECT_TRUE(record().IsReadyToGetCheckIn());
    EXPECT_EQ(record().iCurrentDay, 0);
    EXPECT_EQ((CalendarDate{record().iCheckInYear, record().iCheckInMonth, record().iCheckInDay}),
              (CalendarDate{2026, 1, 15}));
    // The first call changed the record: it moved iCurrentDay from its starting -1 to 0 and stored
    // the date. A second call on the same day therefore answers no.
    EXPECT_FALSE(record().IsReadyToGetCheckIn());
}

TEST_F(DataWorld, GameInfoIsTheFirstAndroidRecord) {
    world->BeginBuild();
    auto* obj = world->CreateObject("Managers");
    data = obj->AddComponent<TheDataManager>();
    // The ios record in front shows that platform decides before position, and the two android
    // ones show that the earlier match wins.
    for (auto [platform, name] :
         {std::pair{E::PLATFROM::ios, "ios"}, {E::PLATFROM::android, "first"}, {E::PLATFROM::android, "second"}}) {
        auto info = std::make_shared<InfoGame>();
        info->ePlatform = platform;
        info->NAME_GAME = name;
        data->LIST_INFO_GAME.push_back(info);
    }
    world->EndBuild();
    ASSERT_NE(data->GAME_INFO(), nullptr);
    EXPECT_EQ(data->GAME_INFO()->NAME_GAME, "first");
}
