/*
 * Fixes the XML form of the player record in both directions: the exact text Write produces, and
 * what Read makes of good, foreign and broken text. Read returns a record in every case and
 * describes the text in a report. Skipped entries only add notes; unreadable values make the text
 * damaged but leave the rest of the record usable; text that is not a record at all is marked as
 * not parsed and yields a new record. Several tests feed the result of one direction into the
 * other, so a change to the written form has to be matched in the reader and in the fixture.
 */
#include "game/data/PlayerDataXml.hpp"

#include <gtest/gtest.h>

#include "DataTestSupport.hpp"

using E = TheEnumManager;
using data_test::Fixture;
using data_test::FullRecord;

TEST(PlayerDataXml, HandWrittenFileLoadsFieldForFieldAndWritesBackByteForByte) {
    const std::string text = Fixture("PlayerData.handwritten.xml");
    PlayerDataXmlReport report;
    const ThePlayerData d = PlayerDataXml::Read(text, &report);
    EXPECT_FALSE(report.damaged());
    EXPECT_TRUE(report.notes.empty());

    EXPECT_EQ(d.CURRENT_DIFFICUFT, E::DIFFICUFT::normal);
    EXPECT_TRUE(d.bFirstGame);
    EXPECT_EQ(d.iCurrentLevel, 2);
    EXPECT_EQ(d.iGem, 1375);
    // The 0 in the middle must survive, because a star's position in the list is its level.
    EXPECT_EQ(d.LIST_STAR, (std::vector<int>{3, 0, 2}));
    // Stops the test here if the size is wrong, since the next lines index into the list.
    ASSERT_EQ(d.LIST_WEAPON.size(), 2u);
    EXPECT_EQ(*d.LIST_WEAPON[0],
              (WeData{E::WEAPON::colt_python, E::ITEM_LEVEL::level_3, true, true, 0, 7, true, false}));
    EXPECT_EQ(*d.LIST_WEAPON[1],
              (WeData{E::WEAPON::stun_gun, E::ITEM_LEVEL::level_7, true, false, 240, 0, false, true}));
    ASSERT_EQ(d.LIST_DEFENSE.size(), 1u);
    EXPECT_EQ(*d.LIST_DEFENSE[0], (DeData{E::DEFENSE::thorn, E::ITEM_LEVEL::level_2, false, true, true}));
    ASSERT_EQ(d.LIST_UPGRADE.size(), 1u);
    EXPECT_EQ(*d.LIST_UPGRADE[0], (Updata{E::KIND_OF_UPGRADE::weapon_damage_10, true}));
    EXPECT_TRUE(d.LIST_SUPPORT.empty());
    EXPECT_EQ(d.iCurrentDay, -1);
    EXPECT_EQ(d.iCheckInDay, 31);
    EXPECT_EQ(d.iCheckInMonth, 12);
    EXPECT_EQ(d.iCheckInYear, 2025);

    // Element order, indentation and line ends all count. Write stops at the closing tag, so a
    // fixture saved with a final line end would fail here.
    EXPECT_EQ(PlayerDataXml::Write(d), text);
}

TEST(PlayerDataXml, NewRecordWritesTheExactForm) {
    // An empty list is written as one self-closed element with a blank before the slash, and
    // nothing follows the root's closing tag.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<ThePlayerData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <CURRENT_DIFFICUFT>easy</CURRENT_DIFFICUFT>\n"
        "  <bFirstGame>false</bFirstGame>\n"
        "  <iCurrentLevel>0</iCurrentLevel>\n"
        "  <iGem>200</iGem>\n"
        "  <LIST_STAR />\n"
        "  <LIST_WEAPON />\n"
        "  <LIST_DEFENSE />\n"
        "  <LIST_UPGRADE />\n"
        "  <LIST_SUPPORT />\n"
        "  <iCurrentDay>-1</iCurrentDay>\n"
        "  <iCheckInDay>0</iCheckInDay>\n"
        "  <iCheckInMonth>0</iCheckInMonth>\n"
        "  <iCheckInYear>0</iCheckInYear>\n"
        "</ThePlayerData>";
    EXPECT_EQ(PlayerDataXml::Write(ThePlayerData{}), expected);
}

TEST(PlayerDataXml, FullRecordRoundTrips) {
    const ThePlayerData d = FullRecord();
    PlayerDataXmlReport report;
    // Equality goes by the contents of the entries, so the freshly read objects can match the
    // originals.
    EXPECT_EQ(PlayerDataXml::Read(PlayerDataXml::Write(d), &report), d);
    EXPECT_FALSE(report.damaged());
}

// What other builds and other writers may produce: all of it reads without damage.
TEST(PlayerDataXml, ToleratesWhatOtherWritersProduce) {
    // Combines several deviations: Windows line ends, blanks around a number, an unknown element,
    // a foreign child inside the star list, and most elements left out.
    const std::string body =
        "<ThePlayerData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
        "  <iCurrentLevel> 4 </iCurrentLevel>\r\n"
        "  <iFutureField>12</iFutureField>\r\n"
        "  <LIST_STAR><int>2</int><other>9</other></LIST_STAR>\r\n"
        "</ThePlayerData>";
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // The second case names utf-16 while its bytes are utf-8, so the bytes have to decide and not
    // the declaration. Decoding by the declared name would join neighbouring characters into one.
    const Case cases[] = {
        {"utf-8 declaration", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body},
        {"utf-16 declaration over utf-8 bytes", "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n" + body},
        {"byte-order mark", bom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body},
        {"no declaration", body},
    };
    for (const auto& c : cases) {
        PlayerDataXmlReport report;
        const ThePlayerData d = PlayerDataXml::Read(c.text, &report);
        EXPECT_FALSE(report.damaged()) << c.what;
        EXPECT_EQ(d.iCurrentLevel, 4) << c.what;
        EXPECT_EQ(d.iGem, 200) << c.what;  // missing element: starting value
        // The 9 sits in an element that is not an int entry, so it adds no star.
        EXPECT_EQ(d.LIST_STAR, (std::vector<int>{2})) << c.what;
    }

    // Real UTF-16 (little endian with its mark), as a text-writer based serializer leaves it.
    std::string utf16 = "\xFF\xFE";
    // Each character is followed by a zero byte, which makes it one little-endian unit: "<"
    // becomes 3C 00. This works because the text is plain ASCII.
    for (char ch :
         std::string("<?xml version=\"1.0\" encoding=\"utf-16\"?><ThePlayerData><iGem>77</iGem></ThePlayerData>")) {
        utf16 += ch;
        utf16 += '\0';
    }
    PlayerDataXmlReport report;
    EXPECT_EQ(PlayerDataXml::Read(utf16, &report).iGem, 77);
    EXPECT_FALSE(report.damaged());
}

TEST(PlayerDataXml, UnknownAndRepeatedItemEntriesAreSkippedWithoutDamage) {
    const std::string text =
        "<ThePlayerData><LIST_WEAPON>"
        "<WeData><eWeapon>laser_rifle</eWeapon><iCurrentAmmo>5</iCurrentAmmo></WeData>"
        "<WeData><eWeapon>ak47</eWeapon><iCurrentAmmo>6</iCurrentAmmo></WeData>"
        "<WeData><iCurrentAmmo>7</iCurrentAmmo></WeData>"
        "<WeData><eWeapon>ak47</eWeapon><iCurrentAmmo>8</iCurrentAmmo></WeData>"
        "</LIST_WEAPON><LIST_SUPPORT><SuData><_support>smoke</_support></SuData></LIST_SUPPORT></ThePlayerData>";
    PlayerDataXmlReport report;
    const ThePlayerData d = PlayerDataXml::Read(text, &report);
    EXPECT_FALSE(report.damaged());
    // One note each for the unknown gun, the entry without a gun name, the second ak47 and the
    // unknown support item.
    EXPECT_EQ(report.notes.size(), 4u);
    ASSERT_EQ(d.LIST_WEAPON.size(), 1u);
    EXPECT_EQ(d.LIST_WEAPON[0]->eWeapon, E::WEAPON::ak47);
    // The first ak47 entry is kept with its 6; the later one with 8 does not overwrite it.
    EXPECT_EQ(d.LIST_WEAPON[0]->iCurrentAmmo, 6);
    EXPECT_TRUE(d.LIST_SUPPORT.empty());
}

// A list written twice (a merged or hand-edited file): the first entry per item wins across the blocks, so
// that what is loaded is what a save writes back and the next start loads.
TEST(PlayerDataXml, ARepeatedListBlockAddsOnlyItemsTheFirstLacked) {
    const std::string text =
        "<ThePlayerData>"
        "<LIST_UPGRADE><Updata><eUpgrade>zombie_all_speed10</eUpgrade><bEquiped>true</bEquiped></Updata></LIST_UPGRADE>"
        "<LIST_STAR><int>3</int><int>2</int></LIST_STAR>"
        "<LIST_UPGRADE><Updata><eUpgrade>zombie_all_speed10</eUpgrade><bEquiped>false</bEquiped></Updata>"
        "<Updata><eUpgrade>zombie_damage20</eUpgrade><bEquiped>true</bEquiped></Updata></LIST_UPGRADE>"
        "<LIST_STAR><int>1</int><int>1</int><int>1</int></LIST_STAR>"
        "</ThePlayerData>";
    PlayerDataXmlReport report;
    const ThePlayerData d = PlayerDataXml::Read(text, &report);
    EXPECT_FALSE(report.damaged());
    ASSERT_EQ(d.LIST_UPGRADE.size(), 2u);
    EXPECT_EQ(d.LIST_UPGRADE[0]->eUpgrade, E::KIND_OF_UPGRADE::zombie_all_speed10);
    // The second block says false for this item, but the first block already set it.
    EXPECT_TRUE(d.LIST_UPGRADE[0]->bEquiped);
    EXPECT_EQ(d.LIST_UPGRADE[1]->eUpgrade, E::KIND_OF_UPGRADE::zombie_damage20);
    // Stars have no name to compare, so position decides: the first block fills positions 0 and 1,
    // and of the second block's three entries only the last finds a free place.
    EXPECT_EQ(d.LIST_STAR, (std::vector<int>{3, 2, 1}));
    const std::string written = PlayerDataXml::Write(d);
    EXPECT_EQ(PlayerDataXml::Read(written), d);
    // Writing what was read gives the same text again, so repeated loads and saves do not drift.
    EXPECT_EQ(PlayerDataXml::Write(PlayerDataXml::Read(written)), written);
}

// Values only damage explains. The record still comes back with such values at their starting values.
TEST(PlayerDataXml, GarbledValuesMakeTheTextDamaged) {
    struct Case {
        const char* what;
        const char* inner;
        // How many values in the text are unreadable; each is counted on its own, so two bad
        // numbers give 2.
        int badValues;
    };
    // The first literal is split because a hex escape takes every hex digit after it, and the
    // following 0 would be read as part of \x28. 2147483648 is one more than the largest 32-bit
    // int, and 0x10 shows that only decimal digits count as a number.
    const Case cases[] = {
        {"number with junk",
         "<iGem>2\xC3\x28"
         "0</iGem>",
         1},
        {"empty number", "<iGem />", 1},
        {"number beyond int", "<iGem>2147483648</iGem>", 1},
        {"boolean", "<bFirstGame>yes</bFirstGame>", 1},
        {"difficulty name", "<CURRENT_DIFFICUFT>hard</CURRENT_DIFFICUFT>", 1},
        {"star", "<LIST_STAR><int>1</int><int>x</int><int>3</int></LIST_STAR>", 1},
        {"gun level", "<LIST_WEAPON><WeData><eWeapon>m16</eWeapon><eLevel>level_9</eLevel></WeData></LIST_WEAPON>", 1},
        {"two at once", "<iCheckInDay>--1</iCheckInDay><iCheckInYear>0x10</iCheckInYear>", 2},
    };
    for (const auto& c : cases) {
        // A new report for each case, so that the counts belong to this text alone.
        PlayerDataXmlReport report;
        const ThePlayerData d =
            PlayerDataXml::Read(std::string("<ThePlayerData>") + c.inner + "</ThePlayerData>", &report);
        // The XML itself is well formed, even around invalid UTF-8 in a value; parsed and damaged
        // are separate answers.
        EXPECT_TRUE(report.parsed) << c.what;
        EXPECT_TRUE(report.damaged()) << c.what;
        EXPECT_EQ(report.badValues, c.badValues) << c.what;
        EXPECT_EQ(report.problems.size(), static_cast<size_t>(c.badValues)) << c.what;
        // Holds for each case: the gem count is either the garbled value, which falls back to 200,
        // or missing, which also gives 200.
        EXPECT_EQ(d.iGem, 200) << c.what;
        EXPECT_EQ(d.CURRENT_DIFFICUFT, E::DIFFICUFT::easy) << c.what;
    }
    PlayerDataXmlReport report;
    // The unreadable star becomes 0 and is not dropped. Dropping it would move the 3 from the
    // third level to the second.
    EXPECT_EQ(PlayerDataXml::Read(
                  "<ThePlayerData><LIST_STAR><int>1</int><int>x</int><int>3</int></LIST_STAR></ThePlayerData>", &report)
                  .LIST_STAR,
              (std::vector<int>{1, 0, 3}));
}

TEST(PlayerDataXml, TextThatIsNotARecordDoesNotParse) {
    const std::string full = PlayerDataXml::Write(FullRecord());
    // Besides empty and foreign text, this covers a record cut in half, a different root element,
    // two roots, and nul bytes. The nul bytes need their explicit length, or the string would be
    // empty and repeat the first case.
    const std::string cases[] = {
        "",
        "not xml at all",
        full.substr(0, full.size() / 2),
        "<?xml version=\"1.0\"?><PlayerRecord><iGem>5</iGem></PlayerRecord>",
        "<ThePlayerData></ThePlayerData><ThePlayerData></ThePlayerData>",
        std::string("\0\0\0\0", 4),
    };
    for (const auto& text : cases) {
        PlayerDataXmlReport report;
        const ThePlayerData d = PlayerDataXml::Read(text, &report);
        EXPECT_FALSE(report.parsed) << text.substr(0, 40);
        EXPECT_TRUE(report.damaged());
        EXPECT_FALSE(report.problems.empty());
        // The half record begins with readable elements, yet none of their values may reach the
        // result: it is the new record or nothing.
        EXPECT_EQ(d, ThePlayerData{});
    }
}
