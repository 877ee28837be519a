/*
 * Checks the enum name tables from three sides: names against values in both directions, the
 * numbers behind chosen enumerators, and use by the JSON reader. The template helper walks a table
 * by casting 0 to Count - 1, so it relies on enumerators that run from zero without gaps. It can't
 * notice a reordering that moves names and values together, which is why some numbers are pinned
 * separately.
 */
#include "game/core/TheEnumManager.hpp"

#include <gtest/gtest.h>

#include "engine/platform/Json.hpp"

#include <set>
#include <string>

using E = TheEnumManager;

// Every table round-trips every value and holds no name twice; an unknown or differently cased name
// is refused rather than read as the first value.
template <class T>
void CheckTable() {
    std::set<std::string_view> seen;
    for (int i = 0; i < E::Count<T>(); ++i) {
        // An empty name ends the check of this table only, since the assertion returns from the
        // helper and the next table still runs.
        const auto value = static_cast<T>(i);
        const auto name = E::ToName(value);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(E::FromName<T>(name), value) << name;
        // One extra letter must fail, so a lookup that matched only the beginning of a name would
        // be caught.
        EXPECT_FALSE(E::FromName<T>(std::string(name) + "x").has_value());
    }
    EXPECT_FALSE(E::FromName<T>("").has_value());
    // Count itself is the first value past the end and has no name.
    EXPECT_TRUE(E::ToName(static_cast<T>(E::Count<T>())).empty());
}

TEST(TheEnumManager, EveryTableRoundTripsAndRefusesUnknownNames) {
    CheckTable<E::WEAPON>();
    CheckTable<E::DEFENSE>();
    CheckTable<E::SUPPORT>();
    CheckTable<E::ITEM_LEVEL>();
    CheckTable<E::KIND_OF_UPGRADE>();
    CheckTable<E::REWARD>();
    CheckTable<E::DIFFICUFT>();
    CheckTable<E::ZOMBIE>();
    CheckTable<E::ZOMBIE_STATUS>();
    CheckTable<E::KIND_OF_ITEM_FOR_ZOMBIE>();
    CheckTable<E::HAT_OF_ZOMBIE>();
    CheckTable<E::WEAPON_OF_ZOMBIE>();
    CheckTable<E::SHIELD_OF_ZOMBIE>();
    CheckTable<E::SOLDIER_STATUS>();
    CheckTable<E::POOLING_OBJECT>();
    CheckTable<E::PLATFROM>();
    EXPECT_FALSE(E::FromName<E::WEAPON>("Colt_Python").has_value());
}

// Values other code does arithmetic on or stores by number.
TEST(TheEnumManager, ValuesThatCodeAndFilesDependOn) {
    struct Case {
        int value;
        int expected;
    };
    // Inserting an enumerator earlier shifts these: check-in day n is 19 + n, so day 36 is 55, the
    // last of 56 rewards.
    const Case cases[] = {
        {static_cast<int>(E::WEAPON::stun_gun), 9},
        {static_cast<int>(E::KIND_OF_UPGRADE::weapon_damage_10), 9},
        {static_cast<int>(E::KIND_OF_UPGRADE::zombie_damage20), 19},
        {static_cast<int>(E::REWARD::victory_gem_easy), 17},
        {static_cast<int>(E::REWARD::check_in_d1_gem), 20},
        {static_cast<int>(E::REWARD::check_in_d36_gem), 55},
        {static_cast<int>(E::ZOMBIE::boss_frog), 13},
        {static_cast<int>(E::POOLING_OBJECT::bullet_bezier_of_zombie), 20},
        {static_cast<int>(E::PLATFROM::info_default), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected);
    EXPECT_EQ(E::Count<E::REWARD>(), 56);
    // `not` is a reserved token in C++, hence the underscore in the enumerator but not in its
    // name.
    EXPECT_EQ(E::ToName(E::KIND_OF_ITEM_FOR_ZOMBIE::not_), "not");
    EXPECT_EQ(E::ToName(E::REWARD::victory_gem_nightmate), "victory_gem_nightmate");
}

// The assets read names through the engine's checked JSON reader with these tables.
TEST(TheEnumManager, TablesServeTheJsonReader) {
    const auto json = nlohmann::json::parse(R"({"eWeapon": "m134", "eBad": "m135"})");
    engine::JsonReader reader(json, "Data/Guns/m134.json");
    // Starts different from m134, so the first read visibly changes it.
    E::WEAPON weapon = E::WEAPON::colt_python;
    EXPECT_TRUE(reader.GetEnum("eWeapon", weapon, E::Table<E::WEAPON>()));
    EXPECT_EQ(weapon, E::WEAPON::m134);
    EXPECT_FALSE(reader.GetEnum("eBad", weapon, E::Table<E::WEAPON>()));
    // A refused name leaves the earlier value in place and adds one error naming the key.
    EXPECT_EQ(weapon, E::WEAPON::m134);
    ASSERT_EQ(reader.errors().size(), 1u);
    EXPECT_NE(reader.errors()[0].find("eBad"), std::string::npos);
}
