// Recomputes the milestones of docs/economy.md from the authored catalogue. The level income follows the
// planning curve written there (70 % of the defense left, total zombie HP 2000 + 900 × (n − 1) on easy,
// × 1.6 on normal, × 2.4 on nightmare); a price or reward change that breaks a milestone fails here.
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/Paths.hpp"
#include "game/data/CatalogueLoader.hpp"

using E = TheEnumManager;
using L = E::ITEM_LEVEL;

namespace {
struct Economy {
    std::map<E::WEAPON, std::shared_ptr<GunData>> guns;
    std::map<E::DEFENSE, std::shared_ptr<DefenseData>> defenses;
    std::vector<std::shared_ptr<UpgradeData>> upgrades;
    int victoryValue[3] = {};

    Economy() {
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        for (auto& g : CatalogueLoader::LoadGuns())
            guns[g->ORIGINAL_DATA.eWeapon] = g;
        for (auto& d : CatalogueLoader::LoadDefenses())
            defenses[d->ORIGINAL_DATA.eDefense] = d;
        upgrades = CatalogueLoader::LoadUpgrades();
        for (auto& r : CatalogueLoader::LoadRewards()) {
            const int v = static_cast<int>(r->eReward) - static_cast<int>(E::REWARD::victory_gem_easy);
            if (v >= 0 && v < 3) victoryValue[v] = r->iValue;
        }
    }

    static long long PlannedHp(int level, int difficulty) {
        const double factor[] = {1.0, 1.6, 2.4};
        return static_cast<long long>((2000 + 900 * (level - 1)) * factor[difficulty]);
    }
    // Gems held after winning levels 1…k on one difficulty, the 200 starting gems included.
    int GemsAfter(int k, E::DIFFICUFT difficulty) const {
        const int d = static_cast<int>(difficulty);
        int gems = 200;
        for (int n = 1; n <= k; ++n)
            gems += RewardData::VictoryGem(0.7f, PlannedHp(n, d), victoryValue[d]);
        return gems;
    }
    // Gems that raise a gun from level_1 to `to`.
    int UpgradeCost(E::WEAPON w, L to) const {
        int sum = 0;
        for (int l = 0; l < static_cast<int>(to); ++l)
            sum += guns.at(w)->GetPriceToUpgrade(static_cast<L>(l));
        return sum;
    }
    bool FreeAfter(E::WEAPON w, int wins) const {
        const auto& g = guns.at(w);
        return g->ORIGINAL_DATA.bUnlocked ||
               (!g->bIsOnlyCoinUnlock && !g->bIsOnlyNftUnlock && g->iLevelToUnlock <= wins);
    }
};
}  // namespace

TEST(Economy, MilestonesHoldForTheAuthoredCatalogue) {
    const Economy e;
    ASSERT_EQ(e.guns.size(), 10u);
    ASSERT_EQ(e.upgrades.size(), 20u);
    using W = E::WEAPON;
    const auto easy = E::DIFFICUFT::easy, normal = E::DIFFICUFT::normal, nightmare = E::DIFFICUFT::nightmare;

    // The income table of the page.
    EXPECT_EQ(e.GemsAfter(3, easy), 458);
    EXPECT_EQ(e.GemsAfter(10, easy), 1690);
    EXPECT_EQ(e.GemsAfter(45, nightmare), 44105);

    // 1. First upgrades at once.
    EXPECT_GE(200, e.UpgradeCost(W::colt_python, L::level_2));
    EXPECT_GE(e.GemsAfter(3, easy), e.UpgradeCost(W::colt_python, L::level_3));
    EXPECT_TRUE(e.FreeAfter(W::shotgun, 3));
    EXPECT_FALSE(e.FreeAfter(W::shotgun, 2));
    // 2. A second gun early.
    EXPECT_TRUE(e.FreeAfter(W::fn_p90, 5));
    EXPECT_GE(e.GemsAfter(5, easy), e.UpgradeCost(W::fn_p90, L::level_3));
    // 3. A real arsenal by level 10, defenses included.
    EXPECT_GE(e.GemsAfter(10, easy), e.UpgradeCost(W::colt_python, L::level_4) + e.UpgradeCost(W::fn_p90, L::level_3));
    for (auto d : {E::DEFENSE::metal, E::DEFENSE::thorn}) {
        EXPECT_FALSE(e.defenses.at(d)->bIsOnlyCoinUnlock);
        EXPECT_LE(e.defenses.at(d)->iLevelToUnlock, 10);
    }
    // 4. The Flamethrower is a goal.
    const int flame = e.guns.at(W::firegun)->iPriceToUnlock;
    EXPECT_TRUE(e.guns.at(W::firegun)->bIsOnlyCoinUnlock);
    EXPECT_LT(e.GemsAfter(20, easy), flame);
    EXPECT_GE(e.GemsAfter(25, easy), flame);
    EXPECT_GE(e.GemsAfter(20, normal), flame);
    // 5. The Minigun is late-game.
    const int minigun = e.guns.at(W::m134)->iPriceToUnlock;
    EXPECT_LT(e.GemsAfter(25, easy), minigun);
    EXPECT_GE(e.GemsAfter(30, easy), minigun);
    EXPECT_GE(e.GemsAfter(20, nightmare), minigun);
    // 6. Choices matter to the end.
    int everything = 0;
    for (const auto& [w, g] : e.guns) {
        everything += e.UpgradeCost(w, L::level_7);
        if (g->bIsOnlyCoinUnlock) everything += g->iPriceToUnlock;
    }
    EXPECT_EQ(everything, 90400);
    EXPECT_GT(everything, e.GemsAfter(45, nightmare));
    // 7. Stars: a full nightmare run (3 per level) runs every upgrade, an easy-only one (1 per level) about half.
    int stars = 0;
    for (const auto& u : e.upgrades)
        stars += u->iStar;
    EXPECT_EQ(stars, 104);
    EXPECT_LE(stars, 45 * 3);
    EXPECT_GT(stars, 45 * 2);  // normal-only is not enough for everything
    EXPECT_GE(45, stars * 4 / 10);
}
