/*
 * Fixes the behaviour of the player record in memory: starting values, stars per level, item
 * lookups, copying and the daily check-in. The check-in call both answers and acts: when a reward
 * is due it moves iCurrentDay on by one and stores the date it was given, so a second call sees
 * the new state. Those tests pass their dates in and do not depend on the real day. The clock test
 * replaces the shared date source and must clear it again before it ends.
 */
#include "game/data/ThePlayerData.hpp"

#include <gtest/gtest.h>

using E = TheEnumManager;

TEST(ThePlayerData, NewRecordHasTheStartingValues) {
    ThePlayerData d;
    EXPECT_EQ(d.iGem, 200);
    // One below the first index, so that the first check-in lands on day 0.
    EXPECT_EQ(d.iCurrentDay, -1);
    EXPECT_EQ(d.CURRENT_DIFFICUFT, E::DIFFICUFT::easy);
    EXPECT_EQ(d.GetTotalStar(), 0);
    EXPECT_EQ(d.GetTotalPlayerLevel(), 0);
    // A level without an entry gives -1, which keeps it apart from a level stored with 0 stars.
    EXPECT_EQ(d.GetStar(0), -1);
    EXPECT_TRUE(d.LIST_WEAPON.empty() && d.LIST_DEFENSE.empty() && d.LIST_UPGRADE.empty() && d.LIST_SUPPORT.empty());
}

TEST(ThePlayerData, StarsNeverGoDownAndFirstWinsAppend) {
    ThePlayerData d;
    d.SetStar(0, 1);
    EXPECT_EQ(d.LIST_STAR, (std::vector<int>{1}));
    d.SetStar(0, 3);
    EXPECT_EQ(d.LIST_STAR, (std::vector<int>{3}));
    d.SetStar(0, 2);
    EXPECT_EQ(d.LIST_STAR, (std::vector<int>{3}));
    // Index 1 equals the list's size here, so the value is appended.
    d.SetStar(1, 2);
    EXPECT_EQ(d.LIST_STAR, (std::vector<int>{3, 2}));
    EXPECT_EQ(d.GetStar(2), -1);

    d.LIST_STAR = {3, 0, 2};
    EXPECT_EQ(d.GetTotalStar(), 5);
    // The player level counts the entries, the one with 0 stars included, while the star total
    // adds their values: 3 + 0 + 2 = 5.
    EXPECT_EQ(d.GetTotalPlayerLevel(), 3);
}

TEST(ThePlayerData, LookupsFindTheFirstEntryOrNone) {
    ThePlayerData d;
    d.LIST_WEAPON.push_back(std::make_shared<WeData>(WeData{.eWeapon = E::WEAPON::ak47, .iCurrentAmmo = 5}));
    d.LIST_WEAPON.push_back(std::make_shared<WeData>(WeData{.eWeapon = E::WEAPON::ak47, .iCurrentAmmo = 9}));
    d.LIST_SUPPORT.push_back(std::make_shared<SuData>(SuData{E::SUPPORT::poison, 3}));
    ASSERT_NE(d.GetWeapon(E::WEAPON::ak47), nullptr);
    EXPECT_EQ(d.GetWeapon(E::WEAPON::ak47)->iCurrentAmmo, 5);
    EXPECT_EQ(d.GetWeapon(E::WEAPON::m16), nullptr);
    EXPECT_EQ(d.GetSupport(E::SUPPORT::poison)->iCurrentValue, 3);
    EXPECT_EQ(d.GetDefense(E::DEFENSE::home), nullptr);
    EXPECT_EQ(d.GetUpgarde(E::KIND_OF_UPGRADE::freeze_time50), nullptr);
}

TEST(ThePlayerData, CopyOwnsItsEntries) {
    ThePlayerData d;
    d.LIST_WEAPON.push_back(std::make_shared<WeData>(WeData{.eWeapon = E::WEAPON::m16}));
    ThePlayerData copy = d;
    // The copy has its own entry objects, so equality has to compare what the pointers point at,
    // not the pointers.
    EXPECT_EQ(copy, d);
    // The list holds shared pointers; a member-by-member copy would let this write show up in the
    // original too.
    copy.LIST_WEAPON[0]->iCurrentAmmo = 99;
    EXPECT_EQ(d.LIST_WEAPON[0]->iCurrentAmmo, 0);
    EXPECT_NE(copy, d);
}

TEST(ThePlayerData, CheckInComparesYearMonthAndDayEachOnItsOwn) {
    struct Case {
        CalendarDate today;
        bool due = false;
    };
    // Against the stored 15 March 2024, a reward is due as soon as one part is greater, whatever
    // the others say. 20 February is the earlier date, yet 20 > 15 makes it due.
    const Case cases[] = {
        {{2024, 3, 15}, false},  // same day
        {{2024, 3, 16}, true},   // next day
        {{2024, 4, 1}, true},    // month greater
        {{2025, 1, 1}, true},    // year greater
        {{2024, 2, 20}, true},   // earlier date, greater day of month
        {{2024, 2, 10}, false},  // earlier in every part
    };
    for (const auto& c : cases) {
        ThePlayerData d;
        d.iCurrentDay = 4;
        d.iCheckInYear = 2024;
        d.iCheckInMonth = 3;
        d.iCheckInDay = 15;
        EXPECT_EQ(d.IsReadyToGetCheckIn(c.today), c.due) << c.today.year << "-" << c.today.month << "-" << c.today.day;
        if (c.due) {
            EXPECT_EQ(d.iCurrentDay, 5);
            // The given date is stored even when it lies before the old one, so the next
            // comparison starts from there.
            EXPECT_EQ((CalendarDate{d.iCheckInYear, d.iCheckInMonth, d.iCheckInDay}), c.today);
        } else {
            EXPECT_EQ(d.iCurrentDay, 4);
            EXPECT_EQ(d.iCheckInDay, 15);
        }
    }
}

TEST(ThePlayerData, CheckInOfANewRecordAndPastEveryReward) {
    ThePlayerData fresh;
    // The date parts of a new record are 0, so a real date is greater in each of them.
    EXPECT_TRUE(fresh.IsReadyToGetCheckIn({2026, 1, 1}));
    EXPECT_EQ(fresh.iCurrentDay, 0);

    // Check-ins go on past the 36 daily rewards and past the 56 entries of the whole reward table: the 37th,
    // the 58th and the 59th check-in (due days 36, 57, 58) are each offered on a new day.
    for (int before : {35, 56, 57, 500}) {
        ThePlayerData d;
        d.iCurrentDay = before;
        d.iCheckInYear = 2030;
        d.iCheckInMonth = 12;
        d.iCheckInDay = 30;
        EXPECT_TRUE(d.IsReadyToGetCheckIn({2030, 12, 31})) << before;
        EXPECT_EQ(d.iCurrentDay, before + 1);
        // The first call stored the 31st; now no part is greater and the same date is refused.
        EXPECT_FALSE(d.IsReadyToGetCheckIn({2030, 12, 31})) << "twice on one day, after " << before;
    }
}

TEST(GameClock, InstalledSourceWins) {
    GameClock::SetSource([] { return CalendarDate{2024, 3, 15}; });
    EXPECT_EQ(ThePlayerData::GetCurrentYear(), 2024);
    EXPECT_EQ(ThePlayerData::GetCurrentMonth(), 3);
    EXPECT_EQ(ThePlayerData::GetCurrentDay(), 15);
    // An empty function removes the source, and Today falls back to the local date. Left
    // installed, the fixed date would reach later tests in the same process.
    GameClock::SetSource({});
    EXPECT_EQ(GameClock::Today(), GameClock::LocalToday());
}
