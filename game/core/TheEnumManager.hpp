// The game's shared enumerations, all in one holder, each with the one name table that every
// text form of the game uses: the JSON assets under assets/ and the XML form of the save file.
// The values are file format (the save file stores names, the assets store names, and code
// does arithmetic on some of them, such as victory_gem_easy + difficulty), so never reorder.
//
// Reading a name goes through the enumeration's engine::EnumTable (TheEnumManager::Table<E>(), which
// JsonReader::GetEnum takes) or TheEnumManager::FromName; both answer "none" for a name they do not know:
// a misspelt asset or a save file from a newer version must be reported, never silently read as the
// first value.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/platform/EnumTable.hpp"

// A holder without data. Its static functions are declared here and defined further down, because
// they read name tables that can be written only once these enumerations exist. An enumeration
// declared elsewhere joins in by specializing the_enum_names::Table, as scene_kinds::SCENE does;
// the same functions then work for it.
struct TheEnumManager {
    // A new kind goes at the end, with its name at the end of the table below and the Complete
    // check moved on to it. The gun rewards in REWARD spell some guns differently
    // (unlock_gun_double_shotgun, shotgun2barrel), so a weapon's name cannot be had by cutting a
    // reward's prefix.
    enum class WEAPON { colt_python, shotgun, shotgun2barrel, fn_p90, ak47, m16, m134, firegun, bazoka, stun_gun };

    enum class DEFENSE { home, metal, thorn };

    // Other enumerations spell these kinds their own way: big_bomb here, support_bigbom in
    // POOLING_OBJECT, bigbomb in REWARD. Match by value, not by text.
    enum class SUPPORT { grenade, freeze, poison, big_bomb };

    // Zero-based, so level_1 is 0 and level_7 is 6. ItemLevelOfNft casts a number straight to this
    // type and takes its upper bound from level_7, so the values must stay contiguous and its
    // bound must follow a newly added level.
    enum class ITEM_LEVEL { level_1, level_2, level_3, level_4, level_5, level_6, level_7 };

    // The spellings, including posion and poision, are the very texts the name table holds.
    // Correcting one there would make FromName answer none for files that carry the old text.
    enum class KIND_OF_UPGRADE {
        freeze_time50,
        freeze_range25,
        posion_damage50,
        posion_range25,
        poision_time25,
        grenade_damage25,
        grenade_range25,
        bigbom_damage25,
        weapon_damage5,
        weapon_damage_10,
        home_defense25,
        home_defense15,
        metal_defense25,
        metal_defense15,
        thorn_defense25,
        thorn_defense15,
        zombie_all_speed10,
        zombie_infantry_speed20,
        zombie_airforce_speed20,
        zombie_damage20,
    };

    // Several runs of values sit side by side here. Inserting a value inside or before a run
    // shifts what follows it, so new rewards belong at the end.
    enum class REWARD {
        ads_free_gem,
        ads_gift_pack_1,
        ads_gift_pack_2,
        ads_gift_pack_3,
        ads_gift_pack_4,
        unlock_gun_shotgun,
        unlock_gun_ar15,
        unlock_gun_m16,
        unlock_gun_ak47,
        unlock_gun_glock,
        unlock_gun_double_shotgun,
        unlock_gun_electric,
        unlock_gun_firegun,
        unlock_gun_minigun,
        unlock_gun_bazoka,
        unlock_defense_metal,
        unlock_defense_thorn,
        // These three follow the order of DIFFICUFT so that a difficulty can be added to the
        // first: victory_gem_easy is 17, nightmare is 2, and 17 + 2 = 19 is victory_gem_nightmate.
        victory_gem_easy,
        victory_gem_normal,
        victory_gem_nightmate,
        // The check-in days run without a gap from here: day 1 is 20 and day 36 is 55, so day n
        // has the value 19 + n. The suffix differs from day to day, so a name cannot be built from
        // the day number alone.
        check_in_d1_gem,
        check_in_d2_gem,
        check_in_d3_grenade,
        check_in_d4_gem,
        check_in_d5_freeze,
        check_in_d6_gem,
        check_in_d7_grenade,
        check_in_d8_bigbomb,
        check_in_d9_freeze,
        check_in_d10_gem,
        check_in_d11_bigbomb,
        check_in_d12_gem,
        check_in_d13_grenade,
        check_in_d14_freeze,
        check_in_d15_gem,
        check_in_d16_poison,
        check_in_d17_gem,
        check_in_d18_gem,
        check_in_d19_gem,
        check_in_d20_grenade,
        check_in_d21_freeze,
        check_in_d22_gem,
        check_in_d23_grenade,
        check_in_d24_gem,
        check_in_d25_gem,
        check_in_d26_freeze,
        check_in_d27_poison,
        check_in_d28_gem,
        check_in_d29_grenade,
        check_in_d30_gem,
        check_in_d31_bigbomb,
        check_in_d32_grenade,
        check_in_d33_gem,
        check_in_d34_gem,
        check_in_d35_poison,
        check_in_d36_gem,
    };

    // Used as an offset from REWARD::victory_gem_easy, so the order must match the three victory
    // rewards. The last one is spelled nightmare here but nightmate there.
    enum class DIFFICUFT { easy, normal, nightmare };

    // The three bosses stand last, from boss_mug at 11 to boss_frog at 13. The spelling
    // spdier_blue is also the text form, while its neighbour is spider_yellow.
    enum class ZOMBIE {
        zombie_1,
        zombie_2,
        zombie_3,
        zombie_4,
        zombie_5,
        zombie_6,
        dog,
        spdier_blue,
        spider_yellow,
        ruoi,
        muoi,
        boss_mug,
        boss_soldier,
        boss_frog,
    };

    enum class ZOMBIE_STATUS { moving, die, attack };

    // The C++ spelling and the text differ for the first value: ToName(not_) gives "not", and
    // FromName("not_") gives none.
    enum class KIND_OF_ITEM_FOR_ZOMBIE { not_, hat, weapon, shield };

    // NO_HAT is a real value with a name of its own. It differs from the none that FromName
    // returns for an unknown name, so a caller can tell a bare head from a misspelt one.
    enum class HAT_OF_ZOMBIE { NO_HAT, Hat_Ong, Hat_MuBaoHiem, Hat_MuThep, Hat_MuPhot, Hat_MatNaGo, Hat_Viking };

    // Letter case varies within this list (weapon_GayGo, but Weapon_Cole), and the name lookup is
    // exact, so text must copy the case as it stands.
    enum class WEAPON_OF_ZOMBIE { NO_WEAPON, weapon_GayGo, Weapon_ChuyThep, Weapon_ChuyGo, Weapon_Cole };

    enum class SHIELD_OF_ZOMBIE { NO_SHIELD, shield_wood, shield_steel };

    // The first value's text is "idie", spelled as here; "idle" reads as none.
    enum class SOLDIER_STATUS { idie, shooting, walk };

    // The order is independent of SUPPORT: support_bigbom comes before support_poison here, while
    // big_bomb comes after poison there. Adding a SUPPORT value to support_grenade would therefore
    // pick the wrong kind for those two.
    enum class POOLING_OBJECT {
        bullet,
        exploison_bullet,
        bullet_of_shotgun,
        bullet_of_bazoka,
        blood_of_zombie,
        zombie_blood_exploison,
        bullet_fire,
        smock_of_bazoka,
        main_exploison,
        support_grenade,
        support_freeze,
        support_bigbom,
        support_poison,
        effect_freeze,
        bullet_of_zombie,
        main_exploison_small,
        fire_of_enemies,
        remove_item,
        text_blood,
        freeze_range,
        bullet_bezier_of_zombie,
    };

    enum class PLATFROM { android, ios, facebook, info_default };

    // The name of a value as the files write it ("colt_python"); empty for a value outside the table.
    template <class E>
    static std::string_view ToName(E value);

    // The value a name stands for, or none for a name the table does not hold. Names are matched exactly:
    // "Colt_Python" is not "colt_python".
    template <class E>
    static std::optional<E> FromName(std::string_view name);

    // How many values the enumeration has (values run 0 … Count − 1).
    template <class E>
    static constexpr int Count();

    // Every name in value order.
    template <class E>
    static constexpr const auto& Names();

    // The checked name table, for JSON loaders: reader.GetEnum("eWeapon", out, TheEnumManager::Table<WEAPON>()).
    template <class E>
    static constexpr const engine::EnumTable<E>& Table();
};

// The name tables. Index = value. KIND_OF_ITEM_FOR_ZOMBIE's first value is written "not" in files; in C++ it
// has to be `not_` because `not` is a keyword.
namespace the_enum_names {
using namespace std::string_view_literals;
// Declared without a body on purpose: asking for the names of an enumeration that has no
// specialization fails to compile instead of yielding an empty table.
template <class E>
struct Table;

// Writes one specialization of Table. The array's length is deduced from the names passed in, so
// nobody keeps a count by hand. Deduction needs arguments of a single type, and the sv suffix
// makes them string_view, which MakeEntries expects.
#define LASTLINE_ENUM_TABLE(E, ...)                     \
    template <>                                         \
    struct Table<TheEnumManager::E> {                   \
        static constexpr std::array names{__VA_ARGS__}; \
    };

// Names are tied to values by position alone. The checks below see how many names there are and
// whether the table is well formed, but they cannot compare a name with its enumerator, so two
// swapped names would still compile. Keep both lists in the same order.
LASTLINE_ENUM_TABLE(WEAPON, "colt_python"sv, "shotgun"sv, "shotgun2barrel"sv, "fn_p90"sv, "ak47"sv, "m16"sv, "m134"sv,
                    "firegun"sv, "bazoka"sv, "stun_gun"sv)
LASTLINE_ENUM_TABLE(DEFENSE, "home"sv, "metal"sv, "thorn"sv)
LASTLINE_ENUM_TABLE(SUPPORT, "grenade"sv, "freeze"sv, "poison"sv, "big_bomb"sv)
LASTLINE_ENUM_TABLE(ITEM_LEVEL, "level_1"sv, "level_2"sv, "level_3"sv, "level_4"sv, "level_5"sv, "level_6"sv,
                    "level_7"sv)
LASTLINE_ENUM_TABLE(KIND_OF_UPGRADE, "freeze_time50"sv, "freeze_range25"sv, "posion_damage50"sv, "posion_range25"sv,
                    "poision_time25"sv, "grenade_damage25"sv, "grenade_range25"sv, "bigbom_damage25"sv,
                    "weapon_damage5"sv, "weapon_damage_10"sv, "home_defense25"sv, "home_defense15"sv,
                    "metal_defense25"sv, "metal_defense15"sv, "thorn_defense25"sv, "thorn_defense15"sv,
                    "zombie_all_speed10"sv, "zombie_infantry_speed20"sv, "zombie_airforce_speed20"sv,
                    "zombie_damage20"sv)
LASTLINE_ENUM_TABLE(REWARD, "ads_free_gem"sv, "ads_gift_pack_1"sv, "ads_gift_pack_2"sv, "ads_gift_pack_3"sv,
                    "ads_gift_pack_4"sv, "unlock_gun_shotgun"sv, "unlock_gun_ar15"sv, "unlock_gun_m16"sv,
                    "unlock_gun_ak47"sv, "unlock_gun_glock"sv, "unlock_gun_double_shotgun"sv, "unlock_gun_electric"sv,
                    "unlock_gun_firegun"sv, "unlock_gun_minigun"sv, "unlock_gun_bazoka"sv, "unlock_defense_metal"sv,
                    "unlock_defense_thorn"sv, "victory_gem_easy"sv, "victory_gem_normal"sv, "victory_gem_nightmate"sv,
                    "check_in_d1_gem"sv, "check_in_d2_gem"sv, "check_in_d3_grenade"sv, "check_in_d4_gem"sv,
                    "check_in_d5_freeze"sv, "check_in_d6_gem"sv, "check_in_d7_grenade"sv, "check_in_d8_bigbomb"sv,
                    "check_in_d9_freeze"sv, "check_in_d10_gem"sv, "check_in_d11_bigbomb"sv, "check_in_d12_gem"sv,
                    "check_in_d13_grenade"sv, "check_in_d14_freeze"sv, "check_in_d15_gem"sv, "check_in_d16_poison"sv,
                    "check_in_d17_gem"sv, "check_in_d18_gem"sv, "check_in_d19_gem"sv, "check_in_d20_grenade"sv,
                    "check_in_d21_freeze"sv, "check_in_d22_gem"sv, "check_in_d23_grenade"sv, "check_in_d24_gem"sv,
                    "check_in_d25_gem"sv, "check_in_d26_freeze"sv, "check_in_d27_poison"sv, "check_in_d28_gem"sv,
                    "check_in_d29_grenade"sv, "check_in_d30_gem"sv, "check_in_d31_bigbomb"sv, "check_in_d32_grenade"sv,
                    "check_in_d33_gem"sv, "check_in_d34_gem"sv, "check_in_d35_poison"sv, "check_in_d36_gem"sv)
LASTLINE_ENUM_TABLE(DIFFICUFT, "easy"sv, "normal"sv, "nightmare"sv)
LASTLINE_ENUM_TABLE(ZOMBIE, "zombie_1"sv, "zombie_2"sv, "zombie_3"sv, "zombie_4"sv, "zombie_5"sv, "zombie_6"sv, "dog"sv,
                    "spdier_blue"sv, "spider_yellow"sv, "ruoi"sv, "muoi"sv, "boss_mug"sv, "boss_soldier"sv,
                    "boss_frog"sv)
LASTLINE_ENUM_TABLE(ZOMBIE_STATUS, "moving"sv, "die"sv, "attack"sv)
LASTLINE_ENUM_TABLE(KIND_OF_ITEM_FOR_ZOMBIE, "not"sv, "hat"sv, "weapon"sv, "shield"sv)
LASTLINE_ENUM_TABLE(HAT_OF_ZOMBIE, "NO_HAT"sv, "Hat_Ong"sv, "Hat_MuBaoHiem"sv, "Hat_MuThep"sv, "Hat_MuPhot"sv,
                    "Hat_MatNaGo"sv, "Hat_Viking"sv)
LASTLINE_ENUM_TABLE(WEAPON_OF_ZOMBIE, "NO_WEAPON"sv, "weapon_GayGo"sv, "Weapon_ChuyThep"sv, "Weapon_ChuyGo"sv,
                    "Weapon_Cole"sv)
LASTLINE_ENUM_TABLE(SHIELD_OF_ZOMBIE, "NO_SHIELD"sv, "shield_wood"sv, "shield_steel"sv)
LASTLINE_ENUM_TABLE(SOLDIER_STATUS, "idie"sv, "shooting"sv, "walk"sv)
LASTLINE_ENUM_TABLE(POOLING_OBJECT, "bullet"sv, "exploison_bullet"sv, "bullet_of_shotgun"sv, "bullet_of_bazoka"sv,
                    "blood_of_zombie"sv, "zombie_blood_exploison"sv, "bullet_fire"sv, "smock_of_bazoka"sv,
                    "main_exploison"sv, "support_grenade"sv, "support_freeze"sv, "support_bigbom"sv, "support_poison"sv,
                    "effect_freeze"sv, "bullet_of_zombie"sv, "main_exploison_small"sv, "fire_of_enemies"sv,
                    "remove_item"sv, "text_blood"sv, "freeze_range"sv, "bullet_bezier_of_zombie"sv)
LASTLINE_ENUM_TABLE(PLATFROM, "android"sv, "ios"sv, "facebook"sv, "info_default"sv)

#undef LASTLINE_ENUM_TABLE

template <class E, std::size_t N>
constexpr std::array<std::pair<E, std::string_view>, N> MakeEntries(const std::array<std::string_view, N>& names) {
    // Builds the value and name pairs that EnumTable takes, at compile time. Entry i joins the
    // value i to the name at i: for WEAPON, entry 4 becomes ak47 with "ak47". This relies on
    // enumerators numbered from 0 without gaps.
    std::array<std::pair<E, std::string_view>, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = {static_cast<E>(i), names[i]};
    return out;
}
// A variable rather than a temporary, because kTable is built from a span, which does not own its
// elements; the pairs need static storage to outlive it. Being inline, it is one object across the
// program.
template <class E>
inline constexpr auto kEntries = MakeEntries<E>(Table<E>::names);
// One table per enumeration, created at compile time when E is first used, so loaders can hold a
// reference to it without worrying about start-up order.
template <class E>
inline constexpr engine::EnumTable<E> kTable{std::span<const std::pair<E, std::string_view>>(kEntries<E>)};
}  // namespace the_enum_names

// Returns a reference to the static array itself, whose type carries its length; that is why the
// return type is deduced and differs from one enumeration to the next.
template <class E>
constexpr const auto& TheEnumManager::Names() {
    return the_enum_names::Table<E>::names;
}

template <class E>
constexpr const engine::EnumTable<E>& TheEnumManager::Table() {
    return the_enum_names::kTable<E>;
}

// Counts the names, not the enumerators, as C++ offers no direct way to count those. The two agree
// only as far as the Complete checks below hold them together.
template <class E>
constexpr int TheEnumManager::Count() {
    return static_cast<int>(Names<E>().size());
}

// A table that misses or adds a name, or holds one twice, fails here, at compile time.
namespace the_enum_names {
// Compares the number of names with the last enumerator: DEFENSE::thorn is 2, and 2 + 1 = 3
// matches its three names. The caller must pass the true last value; with an outdated one, a value
// appended without a name goes unnoticed.
template <class E>
constexpr bool Complete(E last) {
    return TheEnumManager::Count<E>() == static_cast<int>(last) + 1 && TheEnumManager::Table<E>().IsWellFormed();
}
// When a value is appended to an enumeration, its line here must name the new last enumerator.
// These checks stand after the definitions above because a constexpr function must be defined
// before a constant expression can call it.
static_assert(Complete(TheEnumManager::WEAPON::stun_gun));
static_assert(Complete(TheEnumManager::DEFENSE::thorn));
static_assert(Complete(TheEnumManager::SUPPORT::big_bomb));
static_assert(Complete(TheEnumManager::ITEM_LEVEL::level_7));
static_assert(Complete(TheEnumManager::KIND_OF_UPGRADE::zombie_damage20));
static_assert(Complete(TheEnumManager::REWARD::check_in_d36_gem));
static_assert(Complete(TheEnumManager::DIFFICUFT::nightmare));
static_assert(Complete(TheEnumManager::ZOMBIE::boss_frog));
static_assert(Complete(TheEnumManager::ZOMBIE_STATUS::attack));
static_assert(Complete(TheEnumManager::KIND_OF_ITEM_FOR_ZOMBIE::shield));
static_assert(Complete(TheEnumManager::HAT_OF_ZOMBIE::Hat_Viking));
static_assert(Complete(TheEnumManager::WEAPON_OF_ZOMBIE::Weapon_Cole));
static_assert(Complete(TheEnumManager::SHIELD_OF_ZOMBIE::shield_steel));
static_assert(Complete(TheEnumManager::SOLDIER_STATUS::walk));
static_assert(Complete(TheEnumManager::POOLING_OBJECT::bullet_bezier_of_zombie));
static_assert(Complete(TheEnumManager::PLATFROM::info_default));
}  // namespace the_enum_names

// Looks the name up by index. The view returned points into a string literal, so it stays valid
// for the whole run and needs no copy.
template <class E>
std::string_view TheEnumManager::ToName(E value) {
    const auto i = static_cast<std::underlying_type_t<E>>(value);
    // The value may come from a cast integer, so both ends are tested before indexing: WEAPON has
    // ten names, so 10 gives an empty view. A negative value would otherwise turn into a huge
    // index in the cast to size_t.
    if (i < 0 || i >= Count<E>()) return {};
    return Names<E>()[static_cast<std::size_t>(i)];
}

// The reverse of ToName, by way of the checked table. The caller must test the result before using
// it and decide what an unknown name means there; no default value is put in its place.
template <class E>
std::optional<E> TheEnumManager::FromName(std::string_view name) {
    return Table<E>().Parse(name);
}
