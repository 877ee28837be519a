// Recomputes the milestones of docs/economy.md from the authored catalogue and the level files. A level's
// income is the victory rule applied to the player who wins with 70 % of the defense left and to the level's
// real total zombie HP: each level file is played by the level code itself (the Gameplay scene builds its
// waves and TheLevel sums their HP), once per zombie kind of the level with only that kind in it. Every
// group of a wave draws its kind uniformly from the level's list and the total is linear in the groups, so
// the mean of those single-kind totals is the level's expected total, and the weakest and strongest kinds
// bound every draw. The generated block of the page is compared whole, so the page and the files agree; on a
// mismatch the test prints the block to paste. A price or reward change that breaks a milestone fails here.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/platform/Paths.hpp"
#include "game/data/CatalogueLoader.hpp"
#include "game/level/LevelData.hpp"
#include "game/level/LevelTestSupport.hpp"

using E = TheEnumManager;
using L = E::ITEM_LEVEL;

namespace {
constexpr int kLevels = 45;
constexpr float kDefenseLeft = 0.7f;

struct LevelHp {
    std::array<long long, 3> expected{}, weakest{}, strongest{};
};

// 12345 -> "12,345"
std::string Grouped(long long v) {
    std::string s = std::to_string(v);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(static_cast<size_t>(i), ",");
    return s;
}

class Economy : public level_testing::LevelTest {
protected:
    std::map<E::WEAPON, std::shared_ptr<GunData>> guns;
    std::map<E::DEFENSE, std::shared_ptr<DefenseData>> defenses;
    std::vector<std::shared_ptr<UpgradeData>> upgrades;
    int victoryValue[3] = {};
    std::vector<LevelHp> levels;  // index n - 1

    void SetUp() override {
        LevelTest::SetUp();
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
        MeasureLevels();
    }

    // The level code's own total of every level file, per difficulty, as described at the top.
    void MeasureLevels() {
        std::deque<LevelData> configs;  // each must outlive the scene that plays it
        for (int n = 1; n <= kLevels; ++n) {
            const LevelData* file = engine::Resources::Load<LevelData>(LevelData::ResourcePath(n));
            ASSERT_NE(file, nullptr) << "level " << n;
            record.iCurrentLevel = n - 1;
            LevelHp hp;
            hp.weakest.fill(std::numeric_limits<long long>::max());
            std::array<long long, 3> sum{};
            int kinds = 0;
            for (const LevelData::Zombie& entry : file->LIST_ZOMBIE_IN_LEVEL) {
                LevelData& one = configs.emplace_back(*file);
                one.LIST_ZOMBIE_IN_LEVEL = {entry};
                StartScene(&one);
                if (HasFatalFailure()) return;
                TheLevel& level = *TheLevel::Instance();
                if (level.LIST_ZOMBIE_IN_LEVEL.empty()) continue;  // a boss entry: never drawn for a wave
                ++kinds;
                for (int d = 0; d < 3; ++d) {
                    record.CURRENT_DIFFICUFT = static_cast<E::DIFFICUFT>(d);
                    const long long t = level.GetTotalZombieHPInThisLevel();
                    sum[d] += t;
                    hp.weakest[d] = std::min(hp.weakest[d], t);
                    hp.strongest[d] = std::max(hp.strongest[d], t);
                }
            }
            ASSERT_GT(kinds, 0) << "level " << n << " has no ordinary zombie kind";
            for (int d = 0; d < 3; ++d)
                hp.expected[d] = sum[d] / kinds;
            levels.push_back(hp);
        }
    }

    // Gems held after winning levels 1…k on one difficulty, the 200 starting gems included.
    int GemsAfter(int k, E::DIFFICUFT difficulty) const {
        const int d = static_cast<int>(difficulty);
        int gems = 200;
        for (int n = 1; n <= k; ++n)
            gems +=
                RewardData::VictoryGem(kDefenseLeft, levels[static_cast<size_t>(n - 1)].expected[d], victoryValue[d]);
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

    // The page's generated block: the level totals and the income they pay.
    std::string Tables() const {
        std::ostringstream out;
        out << "Total zombie HP of level n, expected (weakest–strongest draw):\n\n"
            << "| Level | easy | normal | nightmare |\n|---|---|---|---|\n";
        for (int n : {1, 5, 10, 15, 20, 25, 30, 35, 40, 45}) {
            const LevelHp& hp = levels[static_cast<size_t>(n - 1)];
            out << "| " << n;
            for (int d = 0; d < 3; ++d)
                out << " | " << Grouped(hp.expected[d]) << " (" << Grouped(hp.weakest[d]) << "–"
                    << Grouped(hp.strongest[d]) << ")";
            out << " |\n";
        }
        out << "\nGems held after winning levels 1…k in order (start included, check-in and free gems not counted):\n\n"
            << "| Levels won | easy | normal | nightmare |\n|---|---|---|---|\n";
        for (int k : {1, 3, 5, 10, 12, 13, 14, 15, 16, 17, 20, 22, 25, 30, 45}) {
            out << "| " << k;
            for (int d = 0; d < 3; ++d)
                out << " | " << Grouped(GemsAfter(k, static_cast<E::DIFFICUFT>(d)));
            out << " |\n";
        }
        return out.str();
    }
};

// The text between the page's generated-block markers.
std::string DocBlock() {
    std::ifstream in(std::string(LASTLINE_SOURCE_DIR) + "/docs/economy.md");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    const std::string begin = "<!-- generated by tests/game/data/economy_test.cpp -->\n";
    const std::string end = "<!-- end of the generated block -->";
    const size_t b = doc.find(begin);
    const size_t e = doc.find(end);
    if (b == std::string::npos || e == std::string::npos || e < b) return {};
    return doc.substr(b + begin.size(), e - b - begin.size());
}
}  // namespace

TEST_F(Economy, MilestonesHoldForTheAuthoredCatalogueAndLevels) {
    ASSERT_EQ(guns.size(), 10u);
    ASSERT_EQ(upgrades.size(), 20u);
    ASSERT_EQ(levels.size(), static_cast<size_t>(kLevels));
    using W = E::WEAPON;
    const auto easy = E::DIFFICUFT::easy, normal = E::DIFFICUFT::normal, nightmare = E::DIFFICUFT::nightmare;

    // The page's tables are these numbers.
    const std::string tables = Tables();
    EXPECT_EQ(DocBlock(), tables) << "docs/economy.md is out of date; its generated block should read:\n" << tables;

    // Harder difficulties pay more for the same wins.
    for (int k : {1, 10, 45}) {
        EXPECT_LT(GemsAfter(k, easy), GemsAfter(k, normal)) << k;
        EXPECT_LT(GemsAfter(k, normal), GemsAfter(k, nightmare)) << k;
    }
    // 1. First upgrades at once.
    EXPECT_GE(200, UpgradeCost(W::colt_python, L::level_2));
    EXPECT_GE(GemsAfter(3, easy), UpgradeCost(W::colt_python, L::level_3));
    EXPECT_TRUE(FreeAfter(W::shotgun, 3));
    EXPECT_FALSE(FreeAfter(W::shotgun, 2));
    // 2. A second gun early.
    EXPECT_TRUE(FreeAfter(W::fn_p90, 5));
    EXPECT_GE(GemsAfter(5, easy), UpgradeCost(W::fn_p90, L::level_3));
    // 3. A real arsenal by level 10, defenses included.
    EXPECT_GE(GemsAfter(10, easy), UpgradeCost(W::colt_python, L::level_4) + UpgradeCost(W::fn_p90, L::level_3));
    for (auto d : {E::DEFENSE::metal, E::DEFENSE::thorn}) {
        EXPECT_FALSE(defenses.at(d)->bIsOnlyCoinUnlock);
        EXPECT_LE(defenses.at(d)->iLevelToUnlock, 10);
    }
    // 4. The Flamethrower is a mid-game goal: out of reach after 12 wins on any difficulty.
    const int flame = guns.at(W::firegun)->iPriceToUnlock;
    EXPECT_TRUE(guns.at(W::firegun)->bIsOnlyCoinUnlock);
    EXPECT_LT(GemsAfter(12, nightmare), flame);
    EXPECT_GE(GemsAfter(15, easy), flame);
    EXPECT_GE(GemsAfter(13, nightmare), flame);
    // 5. The Minigun comes a little later; both gem-only guns between 20 and 25 easy wins.
    const int minigun = guns.at(W::m134)->iPriceToUnlock;
    EXPECT_TRUE(guns.at(W::m134)->bIsOnlyCoinUnlock);
    EXPECT_LT(GemsAfter(15, easy), minigun);
    EXPECT_LT(GemsAfter(14, nightmare), minigun);
    EXPECT_GE(GemsAfter(17, easy), minigun);
    EXPECT_GE(GemsAfter(15, nightmare), minigun);
    EXPECT_LT(GemsAfter(20, easy), flame + minigun);
    EXPECT_GE(GemsAfter(25, easy), flame + minigun);
    // 6. Choices matter to the end.
    int everything = 0;
    for (const auto& [w, g] : guns) {
        everything += UpgradeCost(w, L::level_7);
        if (g->bIsOnlyCoinUnlock) everything += g->iPriceToUnlock;
    }
    EXPECT_EQ(everything, 114420);
    EXPECT_GT(everything, GemsAfter(45, nightmare));
    // 7. Stars: a full nightmare run (3 per level) runs every upgrade, an easy-only one (1 per level) about half.
    int stars = 0;
    for (const auto& u : upgrades)
        stars += u->iStar;
    EXPECT_EQ(stars, 104);
    EXPECT_LE(stars, kLevels * 3);
    EXPECT_GT(stars, kLevels * 2);  // normal-only is not enough for everything
    EXPECT_GE(kLevels, stars * 4 / 10);
}
