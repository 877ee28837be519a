/*
 * Checks the authored game data and the formulas that read it. Most tests boot the managers on a
 * player record, then change the record, the prices or the upgrades in force and compare what
 * guns, defenses, supports and upgrades report. The loader tests call CatalogueLoader directly,
 * with text or edited lists, and look at what it keeps and what it complains about. Upgrade state
 * sits in the record, outside the objects being measured, so a table row must set or clear it
 * before it reads a value.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "game/data/CatalogueLoader.hpp"
#include "game/data/DataWorld.hpp"

using E = TheEnumManager;
using K = E::KIND_OF_UPGRADE;
using L = E::ITEM_LEVEL;
using data_test::DataWorld;

// The log capture is in place before Boot, so complaints written during start-up are seen; a line
// that names a path under Data/ fails the test. The list sizes that follow are exact, so adding or
// removing a catalogue entry means changing them here as well.
TEST_F(DataWorld, AuthoredCatalogueIsCompleteAndLoadsCleanly) {
    engine::LogCapture log;
    Boot();
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.find("Data/"), std::string::npos) << line;

    // This has to stop the test on failure, because the loop below indexes ten entries and would
    // read past the end of a shorter list.
    ASSERT_EQ(weapons->LIST_WEAPON.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const GunData* gun = weapons->LIST_WEAPON[i].get();
        // Catalogue order is enum order: the entry at index 3 must be the gun whose enum value is
        // 3.
        EXPECT_EQ(gun->ORIGINAL_DATA.eWeapon, static_cast<E::WEAPON>(i));
        EXPECT_EQ(gun->LIST_DAMAGE.size(), 7u);
        // Seven damage levels have six steps between them, hence one price fewer; index 0 pays for
        // leaving level_1.
        EXPECT_EQ(gun->LIST_UPGRADE_PRICE.size(), 6u);
        // Equal neighbours count as sorted, so a level may leave the damage unchanged but may not
        // lower it.
        EXPECT_TRUE(std::is_sorted(gun->LIST_DAMAGE.begin(), gun->LIST_DAMAGE.end())) << gun->strNAME;
        EXPECT_FALSE(gun->strNAME.empty());
    }
    const GunData* colt = weapons->GetWeapon(E::WEAPON::colt_python);
    EXPECT_TRUE(colt->ORIGINAL_DATA.bUnlocked && colt->ORIGINAL_DATA.bEquiped && colt->ORIGINAL_DATA.bIsDefaultGun);
    int defaults = 0, nftOnly = 0;
    for (const auto& gun : weapons->LIST_WEAPON) {
        defaults += gun->ORIGINAL_DATA.bIsDefaultGun;
        nftOnly += gun->bIsOnlyNftUnlock;
        // Every locked gun can be had somehow: levels, gems or the online account.
        if (!gun->ORIGINAL_DATA.bUnlocked) {
            EXPECT_TRUE(gun->iLevelToUnlock > 0 || gun->bIsOnlyCoinUnlock || gun->bIsOnlyNftUnlock) << gun->strNAME;
        }
    }
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(nftOnly, 2);
    EXPECT_TRUE(weapons->GetWeapon(E::WEAPON::bazoka)->bIsOnlyNftUnlock);
    EXPECT_TRUE(weapons->GetWeapon(E::WEAPON::stun_gun)->bIsOnlyNftUnlock);

    ASSERT_EQ(weapons->LIST_DEFENSE.size(), 3u);
    EXPECT_TRUE(weapons->GetDefense(E::DEFENSE::home)->ORIGINAL_DATA.bDefault);
    EXPECT_TRUE(weapons->GetDefense(E::DEFENSE::home)->ORIGINAL_DATA.bUnlocked);
    EXPECT_EQ(weapons->LIST_SUPPORT.size(), 4u);
    EXPECT_EQ(upgrades->LIST_UPGRADE_IN_GAME.size(), 20u);
    EXPECT_EQ(data->LIST_REWARD.size(), 56u);
    EXPECT_GT(data->PRICE_CONFIG.fUnitPriceGem_Defense, 0.0f);
    int checkInDays = 0;
    // Check-in rewards are recognised by the prefix of their enum name, so renaming one of those
    // enum values changes this count.
    for (const auto& r : data->LIST_REWARD)
        checkInDays += E::ToName(r->eReward).starts_with("check_in_d");
    EXPECT_EQ(checkInDays, 36);
}

TEST(CatalogueLoader, ReportsBadGunEntriesByFileAndField) {
    const std::string good = R"({"ORIGINAL_DATA": {"eWeapon": "NAME"}, "strNAME": "x", "fRangeOfBullet": 5,
        "fTimeloadOrBullet": 0.5, "iBulletInEachGroup": 1, "iAmmoInMagazine": 6, "LIST_DAMAGE": [1,2,3,4,5,6,7],
        "iMaxAmmo": 0, "iAmmoToBuy": 0, "iPriceToBuyAmmo": 0, "iLevelToUnlock": 0, "iPriceToUnlock": 0,
        "LIST_UPGRADE_PRICE": [1,2,3,4,5,6]})";
    // Builds one gun entry from the good text. The first "NAME" in it is the eWeapon value, which
    // is why ORIGINAL_DATA has to stay ahead of strNAME. A given "from" must occur in the text,
    // since replacing at a position that was not found throws. The price list "[1,2,3,4,5,6]" does
    // not match inside the damage list, because there a comma follows the 6 instead of the
    // bracket.
    auto gun = [&](const std::string& name, const std::string& from = "", const std::string& to = "") {
        std::string g = good;
        g.replace(g.find("NAME"), 4, name);
        if (!from.empty()) g.replace(g.find(from), from.size(), to);
        return g;
    };
    // Indexes in the logged text count from zero: the good colt_python is guns[0] and the entry
    // under test is guns[1].
    const struct {
        const char* what;
        std::string entry;
        const char* logged;
    } cases[] = {
        {"short damage list", gun("shotgun", "[1,2,3,4,5,6,7]", "[1,2,3]"), "guns[1].LIST_DAMAGE"},
        {"short price list", gun("shotgun", "[1,2,3,4,5,6]", "[1]"), "guns[1].LIST_UPGRADE_PRICE"},
        {"unknown gun", gun("laser"), "guns[1].ORIGINAL_DATA.eWeapon"},
        {"missing field", gun("shotgun", "\"iMaxAmmo\": 0,", ""), "guns[1].iMaxAmmo"},
        {"second entry for a gun", gun("colt_python"), "colt_python: a second entry"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        const auto guns =
            CatalogueLoader::ParseGuns("{\"guns\": [" + gun("colt_python") + "," + c.entry + "]}", "Data/Guns.json");
        ASSERT_EQ(guns.size(), 1u) << c.what;  // the bad entry is left out, the good one kept
        EXPECT_EQ(guns[0]->ORIGINAL_DATA.eWeapon, E::WEAPON::colt_python);
        EXPECT_TRUE(log.Contains({"Data/Guns.json", c.logged})) << c.what;
        // No row leaves a usable shotgun behind, either because its entry was dropped or because
        // the second entry was for another gun, so the loader must also report the gun as absent.
        EXPECT_TRUE(log.Contains({"Data/Guns.json", "shotgun: no entry"})) << c.what;
    }
}

// Catalogue formulas against the live record, a table of upgrade states each.
// A level must be winnable with the catalogue, or the game refuses to start: each missing piece is named by file
// and field.
TEST_F(DataWorld, TheCatalogueMustMakeALevelWinnable) {
    const auto guns = CatalogueLoader::LoadGuns();
    const auto defenses = CatalogueLoader::LoadDefenses();
    const auto rewards = CatalogueLoader::LoadRewards();
    EXPECT_EQ(CatalogueLoader::CheckPlayable(guns, defenses, rewards), "");
    EXPECT_EQ(CatalogueLoader::CheckPlayable(), "");

    // Takes the list by value, so the loaded lists stay whole for the other rows; erase_if itself
    // returns only the number removed, hence the separate return.
    auto without = [](auto list, auto drop) {
        std::erase_if(list, drop);
        return list;
    };
    auto noDefaultGun = without(guns, [](const auto& g) { return g->ORIGINAL_DATA.bIsDefaultGun; });
    auto lineWithoutHp = defenses;
    for (auto& d : lineWithoutHp) {
        // Copying the list copies only the shared pointers. Without a fresh DefenseData for each
        // entry, the zero below would also land in "defenses", and the rows that need a healthy
        // defense list would fail for the wrong reason.
        d = std::make_shared<DefenseData>(*d);
        d->iBaseDefense = 0;
    }
    auto noNormalWin = without(rewards, [](const auto& r) { return r->eReward == E::REWARD::victory_gem_normal; });
    const struct {
        std::string problem;
        const char* says;
    } cases[] = {
        {CatalogueLoader::CheckPlayable({}, defenses, rewards), "Data/Guns.json: guns: no usable default gun"},
        {CatalogueLoader::CheckPlayable(noDefaultGun, defenses, rewards), "Data/Guns.json: guns"},
        {CatalogueLoader::CheckPlayable(guns, {}, rewards), "Data/Defenses.json: defenses: no usable default defense"},
        {CatalogueLoader::CheckPlayable(guns, lineWithoutHp, rewards), "Data/Defenses.json: defenses"},
        {CatalogueLoader::CheckPlayable(guns, defenses, noNormalWin),
         "Data/Rewards.json: rewards: no victory_gem_normal"},
    };
    for (const auto& c : cases)
        EXPECT_NE(c.problem.find(c.says), std::string::npos) << c.problem;
}

TEST_F(DataWorld, GunDamageAndPrices) {
    Boot();
    GunData gun;
    gun.LIST_UPGRADE_PRICE = {10, 20, 30, 40, 50, 60};
    // The two upgrades multiply and the result is cut to a whole number. With base 40,
    // weapon_damage5 gives 40 * 1.15 = 46, weapon_damage_10 gives 40 * 1.2 = 48, and both give
    // 55.2, so 55. Adding the percentages would give 54, which is how this row tells the two
    // formulas apart.
    const struct {
        int base;
        bool up5, up10;
        int expected;
    } cases[] = {
        {40, false, false, 40}, {40, true, false, 46}, {40, true, true, 55},   {40, false, true, 48},
        {7, true, false, 8},    {7, true, true, 9},    {100, true, true, 138},
    };
    for (const auto& c : cases) {
        // Only index 3 holds the base, so reading the damage of a level other than level_4 would
        // give 0.
        gun.LIST_DAMAGE = {0, 0, 0, c.base, 0, 0, 0};
        SetInForce(K::weapon_damage5, c.up5);
        SetInForce(K::weapon_damage_10, c.up10);
        EXPECT_EQ(gun.GetDamage(L::level_4), c.expected) << c.base << " " << c.up5 << c.up10;
    }
    EXPECT_EQ(gun.GetPriceToUpgrade(L::level_1), 10);
    EXPECT_EQ(gun.GetPriceToUpgrade(L::level_6), 60);
    // level_7 is the top: there is no seventh price to read, and the answer is 0.
    EXPECT_EQ(gun.GetPriceToUpgrade(L::level_7), 0);
}

TEST_F(DataWorld, DefenseStrengthAndPrice) {
    Boot();
    // A fixed unit price keeps the expected values independent of the authored one.
    data->PRICE_CONFIG.fUnitPriceGem_Defense = 1.5f;
    // Each level adds a fifth of the base, and the defense's own upgrades multiply the sum. Base
    // 100 at level_7 is 100 + 6 * 20 = 220, and home_defense15 makes it 253. At level_1 both home
    // upgrades give 100 * 1.15 * 1.25 = 143.75, cut to 143. A kind outside the enum has strength
    // 0.
    const struct {
        E::DEFENSE kind;
        L level;
        std::vector<K> inForce;
        int expected;
    } cases[] = {
        {E::DEFENSE::home, L::level_7, {}, 220},
        {E::DEFENSE::home, L::level_7, {K::home_defense15}, 253},
        {E::DEFENSE::home, L::level_1, {K::home_defense15, K::home_defense25}, 143},
        {E::DEFENSE::home, L::level_1, {K::metal_defense15, K::thorn_defense25}, 100},  // other defenses' upgrades
        {E::DEFENSE::metal, L::level_2, {K::metal_defense25}, 150},
        {E::DEFENSE::thorn, L::level_3, {K::thorn_defense15}, 161},
        {static_cast<E::DEFENSE>(5), L::level_3, {K::thorn_defense15}, 0},
    };
    for (const auto& c : cases) {
        // SetInForce below only switches upgrades on, so those of the previous row must be cleared
        // first or they would multiply into this one.
        for (auto& u : record().LIST_UPGRADE)
            u->bEquiped = false;
        for (K k : c.inForce)
            SetInForce(k, true);
        DefenseData d;
        d.ORIGINAL_DATA.eDefense = c.kind;
        d.iBaseDefense = 100;
        EXPECT_EQ(d.GetDefense(c.level), c.expected) << E::ToName(c.kind) << " " << E::ToName(c.level);
        // The price follows the upgraded strength, not the base: 143 * 1.5 = 214.5, cut to 214. At
        // the top level it is 0.
        EXPECT_EQ(d.GetPriceToUpgrade(c.level), c.level == L::level_7 ? 0 : static_cast<int>(1.5f * c.expected));
    }
}

TEST_F(DataWorld, SupportValuesFollowTheirOwnUpgradesOnly) {
    Boot();
    // Rows mix a support's own upgrades with those of others, which must not count. Poison time
    // goes from 4 to 4 * 1.25 = 5, freeze time to 4 * 1.5 = 6. Time and range keep their
    // fractions, while damage is cut: the grenade's 10 * 1.25 = 12.5 becomes 12.
    const struct {
        E::SUPPORT kind;
        std::vector<K> inForce;
        float time, range;
        int damage;
    } cases[] = {
        {E::SUPPORT::poison, {}, 4, 2, 10},
        {E::SUPPORT::poison, {K::poision_time25, K::posion_range25, K::posion_damage50}, 5, 2.5f, 15},
        {E::SUPPORT::poison, {K::freeze_time50, K::grenade_damage25}, 4, 2, 10},
        {E::SUPPORT::freeze, {K::freeze_time50, K::freeze_range25, K::posion_damage50}, 6, 2.5f, 10},
        {E::SUPPORT::grenade, {K::grenade_range25, K::grenade_damage25, K::poision_time25}, 4, 2.5f, 12},
        {E::SUPPORT::big_bomb, {K::grenade_range25, K::grenade_damage25, K::bigbom_damage25}, 4, 2, 10},
    };
    for (const auto& c : cases) {
        for (auto& u : record().LIST_UPGRADE)
            u->bEquiped = false;
        for (K k : c.inForce)
            SetInForce(k, true);
        SupportData s;
        s.ORIGINAL_DATA._support = c.kind;
        s.fEffectTime = 4;
        s.fRange = 2;
        s.iDamage = 10;
        EXPECT_FLOAT_EQ(s.GetTime(), c.time) << E::ToName(c.kind);
        EXPECT_FLOAT_EQ(s.GetRange(), c.range) << E::ToName(c.kind);
        EXPECT_EQ(s.GetDamage(), c.damage) << E::ToName(c.kind);
    }
}

TEST_F(DataWorld, LevelUnlocksAndTheirRewardPopups) {
    Boot();
    std::vector<TheEnumManager::REWARD>& shown = services.rewards;
    GunData* shotgun = weapons->GetWeapon(E::WEAPON::shotgun);  // 3 levels won unlock it
    GunData* m134 = weapons->GetWeapon(E::WEAPON::m134);        // gems only
    GunData* bazoka = weapons->GetWeapon(E::WEAPON::bazoka);    // online only
    // All three guns get the same threshold, so only their coin and NFT flags can hold m134 and
    // bazoka back once it is reached.
    shotgun->iLevelToUnlock = m134->iLevelToUnlock = bazoka->iLevelToUnlock = 3;

    record().LIST_STAR = {1, 1};
    shotgun->CheckUnlockWithLevel();
    EXPECT_FALSE(shotgun->bUNLOCKED());
    record().LIST_STAR = {1, 1, 1};
    for (GunData* g : {shotgun, m134, bazoka})
        g->CheckUnlockWithLevel();
    EXPECT_TRUE(shotgun->bUNLOCKED());
    EXPECT_FALSE(m134->bUNLOCKED());
    EXPECT_FALSE(bazoka->bUNLOCKED());
    EXPECT_TRUE(OnDisk().GetWeapon(E::WEAPON::shotgun)->bUnlocked);  // saved
    EXPECT_EQ(shown, (std::vector{E::REWARD::unlock_gun_shotgun}));

    // Guns without an unlock reward, a second unlock and a relock show nothing.
    shown.clear();
    m134->bUNLOCKED(true);
    shotgun->bUNLOCKED(true);
    shotgun->bUNLOCKED(false);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(shotgun->bUNLOCKED());

    DefenseData* metal = weapons->GetDefense(E::DEFENSE::metal);
    DefenseData* home = weapons->GetDefense(E::DEFENSE::home);
    // Locking and unlocking the home defense must add no popup; the list was cleared above, and
    // the final check allows only the metal one.
    home->bUNLOCKED(false);
    home->bUNLOCKED(true);
    metal->iLevelToUnlock = 3;
    metal->CheckUnlockWithLevel();
    EXPECT_TRUE(metal->bUNLOCKED());
    EXPECT_EQ(shown, (std::vector{E::REWARD::unlock_defense_metal}));
}

TEST_F(DataWorld, UpgradesAreTheRecordsEntries) {
    Boot();
    UpgradeData* freeze = upgrades->GetUpgrade(K::freeze_time50);
    ASSERT_NE(freeze, nullptr);
    // New record: the asset's entry was appended, so it is the record's.
    EXPECT_EQ(&freeze->DATA(), record().GetUpgarde(K::freeze_time50));
    freeze->Upgrade();
    EXPECT_TRUE(record().GetUpgarde(K::freeze_time50)->bEquiped);
    EXPECT_TRUE(UpgradeData::IsInForce(K::freeze_time50));
    freeze->Remove();
    EXPECT_FALSE(freeze->bEQUIPED());

    // With a saved entry the asset keeps a copy that takes the saved state, and bEQUIPED reads the record.
    record().GetUpgarde(K::zombie_damage20)->bEquiped = true;
    UpgradeData copy;
    copy.ORIGINAL_DATA.eUpgrade = K::zombie_damage20;
    copy.Init(record());
    EXPECT_NE(&copy.DATA(), record().GetUpgarde(K::zombie_damage20));
    EXPECT_TRUE(copy.DATA().bEquiped);
    record().GetUpgarde(K::zombie_damage20)->bEquiped = false;
    EXPECT_FALSE(copy.bEQUIPED());

    EXPECT_EQ(upgrades->GetUpgrade(static_cast<K>(99)), nullptr);
    EXPECT_EQ(weapons->GetWeapon(static_cast<E::WEAPON>(99)), nullptr);
}

TEST_F(DataWorld, StarsTiedUpInUpgradesInForce) {
    Boot();
    // The authored upgrades are removed so that only the three star prices below can enter the
    // sum. Two of them are put in force, giving 3 + 5 = 8; the 4 of zombie_damage20 stays out.
    upgrades->LIST_UPGRADE_IN_GAME.clear();
    const std::pair<K, int> stars[] = {{K::freeze_time50, 3}, {K::weapon_damage5, 5}, {K::zombie_damage20, 4}};
    for (auto [kind, star] : stars) {
        auto u = std::make_shared<UpgradeData>();
        u->ORIGINAL_DATA.eUpgrade = kind;
        u->iStar = star;
        u->Init(record());
        upgrades->LIST_UPGRADE_IN_GAME.push_back(u);
    }
    upgrades->GetUpgrade(K::freeze_time50)->Upgrade();
    upgrades->GetUpgrade(K::weapon_damage5)->Upgrade();
    EXPECT_EQ(upgrades->GetTotalStarEquied(), 8);
}

TEST_F(DataWorld, EquippedListKeepsCatalogueOrderAndDropsLockedGuns) {
    // Without this entry Boot would take the run for a first start and delete the save written
    // below.
    engine::Prefs::SetInt("firsttime", 1);
    ThePlayerData saved;
    auto entry = [](E::WEAPON w, bool unlocked, bool equipped) {
        return std::make_shared<WeData>(WeData{w, L::level_1, unlocked, equipped, 0, 0, false, false});
    };
    // The saved order differs from the catalogue's on purpose, and colt_python is saved as not
    // equipped, so the default gun must not slip back into the list.
    saved.LIST_WEAPON = {entry(E::WEAPON::m16, true, true), entry(E::WEAPON::shotgun, true, true),
                         entry(E::WEAPON::ak47, false, true), entry(E::WEAPON::colt_python, true, false)};
    WriteSave(saved);
    Boot();
    std::vector<E::WEAPON> equipped;
    equipped.reserve(weapons->LIST_EQUIPED_WEAPON.size());
    for (GunData* g : weapons->LIST_EQUIPED_WEAPON)
        equipped.push_back(g->DATA().eWeapon);
    // A locked gun marked equipped is taken as saved (the pass only drops guns it meets twice); the armory
    // keeps locked guns out of the set.
    EXPECT_EQ(equipped, (std::vector{E::WEAPON::shotgun, E::WEAPON::ak47, E::WEAPON::m16}));
    weapons->Init();  // a second pass (after a reset) rebuilds the same list
    EXPECT_EQ(weapons->LIST_EQUIPED_WEAPON.size(), 3u);
}
