// The bot's plausible arsenal: a small hand-made catalogue shows the order and the money exactly; the authored
// catalogue, plan and levels must give an arsenal that was paid for, grows level by level and fits the bar; the
// worked-out record goes into the live one through the catalogue's own entries.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/arsenal/AutoPlayArsenal.hpp"
#include "game/data/DataWorld.hpp"
#include "support/Checked.hpp"

using E = TheEnumManager;
using L = E::ITEM_LEVEL;
using W = E::WEAPON;
using autoplay::ArsenalCatalogue;
using autoplay::ArsenalPlan;
using autoplay::BuyStep;
using autoplay::PlausibleArsenalBefore;

namespace {

std::shared_ptr<GunData> Gun(W w, bool owned, int unlockPrice, int freeAfter, std::vector<int> upgradePrices) {
    auto g = std::make_shared<GunData>();
    g->ORIGINAL_DATA.eWeapon = w;
    g->ORIGINAL_DATA.bUnlocked = owned;
    g->ORIGINAL_DATA.bEquiped = owned;
    g->ORIGINAL_DATA.bIsDefaultGun = owned;
    g->ORIGINAL_DATA.iCurrentAmmo = owned ? 0 : 10;
    g->iPriceToUnlock = unlockPrice;
    g->bIsOnlyCoinUnlock = freeAfter < 0;
    g->iLevelToUnlock = std::max(0, freeAfter);
    g->LIST_UPGRADE_PRICE = std::move(upgradePrices);
    g->LIST_DAMAGE = {10, 20, 30, 40, 50, 60, 70};
    g->iMaxAmmo = 30;
    g->iAmmoToBuy = 10;
    g->iPriceToBuyAmmo = 5;
    return g;
}

// A pistol owned from the start, a gem-only rifle for 250 and a shotgun free after three wins; each win pays
// exactly 100 gems (5,000 HP at one gem per 50 HP, no defense part) and one star.
ArsenalCatalogue SmallCatalogue() {
    ArsenalCatalogue c;
    c.guns = {Gun(W::colt_python, true, 0, 0, {100, 200, 300, 400, 500, 600}),
              Gun(W::m134, false, 250, -1, {50, 50, 50, 50, 50, 50}),
              Gun(W::shotgun, false, 600, 3, {40, 40, 40, 40, 40, 40})};
    auto up = std::make_shared<UpgradeData>();
    up->ORIGINAL_DATA.eUpgrade = E::KIND_OF_UPGRADE::weapon_damage5;
    up->iStar = 2;
    c.upgrades = {up};
    c.startingGems = 200;
    c.victoryValue = 0;
    c.levelHp.assign(45, 5000);
    return c;
}

ArsenalPlan SmallPlan() {
    ArsenalPlan p;
    p.gems = {{BuyStep::Kind::gunLevel, W::colt_python, {}, L::level_2},
              {BuyStep::Kind::unlockGun, W::m134, {}, {}},
              {BuyStep::Kind::gunLevel, W::colt_python, {}, L::level_3},
              {BuyStep::Kind::gunLevel, W::shotgun, {}, L::level_2}};
    p.stars = {E::KIND_OF_UPGRADE::weapon_damage5};
    p.bar = {W::m134, W::shotgun};
    return p;
}

// Whether a plan file reads; `error` says why not. The optional stays in here, out of the test's loop over the
// bad files: clang-tidy's optional-access check (16) cannot settle a range-for loop, and in a test body full of
// gtest's branches it spends minutes trying before it gives up without a word. The same goes for the authored
// plan below, loaded in its test and checked in a function of its own.
bool PlanReads(const char* json, std::string& error) {
    return ArsenalPlan::FromJson(nlohmann::json::parse(json), error).has_value();
}

}  // namespace

TEST(PlausibleArsenal, FollowsTheOrderWithWhatTheWinsPaid) {
    struct Case {
        int level;
        L pistol;
        bool rifle, shotgun;
        L shotgunLevel;
        bool upgrade;
        int gems;
    };
    // Level 2: 200 gems in hand would pay the pistol's next level, but the rifle comes first in the order.
    // Level 4: the shotgun is free after three wins, and its 40-gem upgrade waits behind the pistol's 200.
    // Level 5: the bar's ammunition is refilled before the order goes on, so the shotgun's upgrade waits.
    const Case cases[] = {
        {1, L::level_2, false, false, L::level_1, false, 100}, {2, L::level_2, false, false, L::level_1, false, 200},
        {3, L::level_2, true, false, L::level_1, true, 50},    {4, L::level_2, true, true, L::level_1, true, 150},
        {5, L::level_3, true, true, L::level_1, true, 50},     {6, L::level_3, true, true, L::level_2, true, 110},
    };
    const ArsenalCatalogue c = SmallCatalogue();
    for (const Case& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level));
        const auto a = PlausibleArsenalBefore(k.level, SmallPlan(), c);
        const ThePlayerData& r = a.record;
        EXPECT_EQ(r.GetWeapon(W::colt_python)->eLevel, k.pistol);
        EXPECT_EQ(r.GetWeapon(W::m134)->bUnlocked, k.rifle);
        EXPECT_EQ(r.GetWeapon(W::shotgun)->bUnlocked, k.shotgun);
        EXPECT_EQ(r.GetWeapon(W::shotgun)->eLevel, k.shotgunLevel);
        EXPECT_EQ(r.GetUpgarde(E::KIND_OF_UPGRADE::weapon_damage5)->bEquiped, k.upgrade);
        EXPECT_EQ(r.GetTotalPlayerLevel(), k.level - 1);
        // Ammunition for the bar: packs of 10 rounds for 5 gems, up to 30.
        int ammoPaid = 0;
        for (W w : {W::m134, W::shotgun})
            if (r.GetWeapon(w)->bEquiped) ammoPaid += (r.GetWeapon(w)->iCurrentAmmo - 10) / 10 * 5;
        EXPECT_EQ(r.iGem + ammoPaid, k.gems);
        EXPECT_EQ(a.earned, 200 + 100 * (k.level - 1));
        EXPECT_EQ(a.spent, a.earned - r.iGem);
    }
}

TEST(PlausibleArsenal, BarHoldsTheDefaultGunAndTheFavouritesOwned) {
    ArsenalCatalogue c = SmallCatalogue();
    const auto a = PlausibleArsenalBefore(6, SmallPlan(), c);
    for (W w : {W::colt_python, W::m134, W::shotgun})
        EXPECT_TRUE(a.record.GetWeapon(w)->bEquiped) << E::ToName(w);
    ArsenalPlan onlyRifle = SmallPlan();
    onlyRifle.bar = {W::m134};
    const auto b = PlausibleArsenalBefore(6, onlyRifle, c);
    EXPECT_TRUE(b.record.GetWeapon(W::colt_python)->bEquiped);
    EXPECT_FALSE(b.record.GetWeapon(W::shotgun)->bEquiped);  // owned, but not wanted on the bar
}

TEST(PlausibleArsenal, PlanFileReadsEveryKindOfStep) {
    std::string error;
    const auto ok = ArsenalPlan::FromJson(nlohmann::json::parse(R"({"defenseLeft": 0.5,
        "gems": [{"gun": "fn_p90", "to": "level_3"}, {"buy": "m134"}, {"defense": "home", "to": "level_2"}],
        "stars": ["weapon_damage5"], "bar": ["m134"], "stock": {"grenade": 4}})"),
                                          error);
    ASSERT_HAS_VALUE(ok) << error;
    EXPECT_FLOAT_EQ(ok->defenseLeft, 0.5f);
    ASSERT_EQ(ok->gems.size(), 3u);
    EXPECT_EQ(ok->gems[0].kind, BuyStep::Kind::gunLevel);
    EXPECT_EQ(ok->gems[0].level, L::level_3);
    EXPECT_EQ(ok->gems[1].kind, BuyStep::Kind::unlockGun);
    EXPECT_EQ(ok->gems[2].defense, E::DEFENSE::home);
    ASSERT_EQ(ok->stock.size(), 1u);
    EXPECT_EQ(ok->stock[0].second, 4);
}

TEST(PlausibleArsenal, PlanFileNamesOnlyKnownThings) {
    for (const char* bad : {R"({"gems": [{"gun": "laser", "to": "level_2"}]})", R"({"gems": [{"gun": "fn_p90"}]})",
                            R"({"stars": ["wings"]})", R"({"stock": {"grenade": "many"}})"}) {
        std::string error;
        EXPECT_FALSE(PlanReads(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

class AuthoredArsenal : public data_test::DataWorld {};

namespace {

// The authored plan against the authored catalogue and levels: each level's arsenal paid for out of the wins
// before it and fit for the bar, and each one grown from the one before.
void ExpectPaidForGrowingAndFit(const ArsenalPlan& plan, const ArsenalCatalogue& c) {
    ASSERT_EQ(c.levelHp.size(), 45u);
    EXPECT_TRUE(std::all_of(c.levelHp.begin(), c.levelHp.end(), [](long long hp) { return hp > 0; }));
    std::vector<autoplay::PlausibleArsenal> arsenals;  // one a level checked, in the order played
    for (int level : {1, 4, 8, 16, 31, 45}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto& a = arsenals.emplace_back(PlausibleArsenalBefore(level, plan, c));
        const ThePlayerData& r = a.record;
        int paid = c.startingGems;
        for (int n = 1; n < level; ++n)
            paid += RewardData::VictoryGem(plan.defenseLeft, c.levelHp[static_cast<size_t>(n - 1)], c.victoryValue);
        EXPECT_EQ(a.earned, paid);
        EXPECT_GE(r.iGem, 0);
        EXPECT_EQ(r.iGem, a.earned - a.spent);
        int tied = 0;
        for (const auto& u : c.upgrades)
            if (r.GetUpgarde(u->kind())->bEquiped) tied += u->iStar;
        EXPECT_LE(tied, r.GetTotalStar());
        int onBar = 0;
        for (const auto& e : r.LIST_WEAPON) {
            onBar += e->bEquiped;
            EXPECT_TRUE(!e->bEquiped || e->bUnlocked) << E::ToName(e->eWeapon);
        }
        EXPECT_GE(onBar, 1);
        EXPECT_LE(onBar, 5);
        EXPECT_TRUE(r.GetWeapon(W::colt_python)->bEquiped);
        if (arsenals.size() > 1) {
            const autoplay::PlausibleArsenal& before = arsenals[arsenals.size() - 2];
            EXPECT_GE(a.gemSteps, before.gemSteps);
            for (const auto& e : r.LIST_WEAPON) {
                const WeData* old = before.record.GetWeapon(e->eWeapon);
                EXPECT_GE(e->eLevel, old->eLevel) << E::ToName(e->eWeapon);
                EXPECT_GE(e->bUnlocked, old->bUnlocked) << E::ToName(e->eWeapon);
            }
        }
    }
    // By the last level the order has bought real guns, not only upgraded the pistol.
    EXPECT_TRUE(arsenals.back().record.GetWeapon(W::m134)->bUnlocked);
}

}  // namespace

TEST_F(AuthoredArsenal, IsPaidForGrowsAndFitsTheBar) {
    const auto plan = ArsenalPlan::Load();
    ASSERT_HAS_VALUE(plan);
    ExpectPaidForGrowingAndFit(*plan, ArsenalCatalogue::Load());
}

TEST_F(AuthoredArsenal, GoesIntoTheLiveRecordThroughTheCatalogueEntries) {
    Boot();
    const GunData* rifleAsset = weapons->GetWeapon(W::m134);
    ASSERT_NE(rifleAsset, nullptr);
    ThePlayerData bought = record();
    bought.iGem = 17;
    bought.GetWeapon(W::m134)->bUnlocked = true;
    bought.GetWeapon(W::m134)->bEquiped = true;
    bought.GetWeapon(W::m134)->eLevel = L::level_4;
    bought.GetDefense(E::DEFENSE::metal)->bUnlocked = true;
    bought.GetDefense(E::DEFENSE::metal)->bEquiped = true;
    bought.GetUpgarde(E::KIND_OF_UPGRADE::weapon_damage5)->bEquiped = true;
    bought.SetStar(0, 1);
    autoplay::ApplyToLiveRecord(bought);
    EXPECT_EQ(record().iGem, 17);
    EXPECT_EQ(rifleAsset->m_data->eLevel, L::level_4);  // the asset shares the live entry
    EXPECT_TRUE(weapons->GetDefense(E::DEFENSE::metal)->m_Data->bEquiped);
    EXPECT_TRUE(UpgradeData::IsInForce(E::KIND_OF_UPGRADE::weapon_damage5));
    const auto& bar = weapons->LIST_EQUIPED_WEAPON;
    EXPECT_NE(std::find(bar.begin(), bar.end(), rifleAsset), bar.end());
    EXPECT_EQ(record().GetTotalStar(), 1);
}
