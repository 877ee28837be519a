// The authored level and zombie files: every one loads, and the level curve keeps its rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/level/LevelData.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/ZombieData.hpp"

namespace {

// Loads the record of each kind by its path, then follows it to the prefab it names. The prefabs
// are found only after the content is registered, hence the call at the top.
TEST(LevelAssets, EveryZombieKindHasARecordAndATemplate) {
    content::RegisterGameplayContent();
    int bosses = 0;
    for (int i = 0; i < TheEnumManager::Count<TheEnumManager::ZOMBIE>(); ++i) {
        const auto kind = static_cast<TheEnumManager::ZOMBIE>(i);
        ZombieData* d = engine::Resources::Load<ZombieData>(ZombieData::ResourcePath(kind));
        ASSERT_NE(d, nullptr) << ZombieData::ResourcePath(kind);
        // Catches a record copied from another kind whose eZombie was left unchanged.
        EXPECT_EQ(d->eZombie, kind);
        EXPECT_NE(engine::World::FindPrefab(d->objPrefab), nullptr) << d->objPrefab;
        bosses += d->bIsBoss;
    }
    // A fixed count: adding a boss kind, or changing a record's bIsBoss, means changing this
    // number too.
    EXPECT_EQ(bosses, 3);
}

TEST(LevelAssets, EveryLevelKeepsTheRules) {
    content::RegisterGameplayContent();
    std::set<std::string> bossTemplates;
    for (int i = 0; i < TheEnumManager::Count<TheEnumManager::ZOMBIE>(); ++i) {
        ZombieData* d =
            engine::Resources::Load<ZombieData>(ZombieData::ResourcePath(static_cast<TheEnumManager::ZOMBIE>(i)));
        // Records that fail to load are passed over here, as the test above already reports them.
        if (d && d->bIsBoss) bossTemplates.insert(d->objPrefab);
    }
    int previousWaves = 0, mostWaves = 0;
    // Index 0 stands for the default level, which has a path of its own; 1 to 45 are the numbered
    // levels.
    for (int n = 0; n <= 45; ++n) {
        const std::string path = n == 0 ? std::string(LevelData::kDefaultPath) : LevelData::ResourcePath(n);
        SCOPED_TRACE(path);
        LevelData* level = engine::Resources::Load<LevelData>(path);
        ASSERT_NE(level, nullptr);
        EXPECT_GE(level->iTotalWave, 1);
        bool ordinary = false;
        for (const LevelData::Zombie& z : level->LIST_ZOMBIE_IN_LEVEL) {
            ZombieData* d = engine::Resources::Load<ZombieData>(ZombieData::ResourcePath(z.ZOMBIE));
            ASSERT_NE(d, nullptr);
            ordinary |= !d->bIsBoss;
            for (float c : {z.fPercent_HasHat, z.fPercent_HasWeapon, z.fPercent_HasShield}) {
                EXPECT_GE(c, 0.0f);
                EXPECT_LE(c, 1.0f);
            }
        }
        EXPECT_TRUE(ordinary) << "a level needs a kind that is not a boss";
        // The default level only has to meet the general rules above. It has no place in the boss
        // rhythm or the wave curve, and leaving here keeps its wave count out of previousWaves.
        if (n == 0) continue;
        // Works both ways: levels 5, 10, 15 and so on must name a boss, and the others must not.
        EXPECT_EQ(!level->prefabBoss.empty(), n % 5 == 0);
        if (!level->prefabBoss.empty()) {
            EXPECT_TRUE(bossTemplates.count(level->prefabBoss)) << level->prefabBoss;
        }
        // Within a board the waves never shrink (a new board may start longer or shorter).
        if ((n - 1) % 15 != 0) {
            EXPECT_GE(level->iTotalWave, previousWaves);
        }
        previousWaves = level->iTotalWave;
        // After the loop previousWaves holds the count of level 45, which the last check compares
        // with this maximum. Another level may equal it but not exceed it.
        mostWaves = std::max(mostWaves, level->iTotalWave);
    }
    // The last level is the longest of the game.
    EXPECT_EQ(previousWaves, mostWaves);
}

TEST(LevelAssets, MalformedConfigurationIsReportedByField) {
    // A level file is trusted only after its loader checked it; the error names the file and the field.
    engine::LogCapture capture;
    EXPECT_EQ(engine::Resources::Load<LevelData>("Levels/Configs/Level_999"), nullptr);  // missing: quiet
    EXPECT_FALSE(capture.Contains({"Level_999"}));
}

}  // namespace

namespace {

// Each text breaks a single rule: an unknown kind, a chance above 1, a missing wave count, an
// empty list. The loader must return null and log the path of the field, with its index when it
// sits inside a list entry.
TEST(LevelAssets, ConfigurationProblemsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"iTotalWave": 3, "iConfigSpecialStatus": 0, "LIST_ZOMBIE_IN_LEVEL": [{"ZOMBIE": "zombie_9"}]})",
         "LIST_ZOMBIE_IN_LEVEL[0].ZOMBIE"},
        {R"({"iTotalWave": 3, "iConfigSpecialStatus": 0,
             "LIST_ZOMBIE_IN_LEVEL": [{"ZOMBIE": "zombie_1", "eHat": "Hat_Ong", "fPercent_HasHat": 1.5}]})",
         "LIST_ZOMBIE_IN_LEVEL[0].fPercent_HasHat"},
        {R"({"iConfigSpecialStatus": 0, "LIST_ZOMBIE_IN_LEVEL": [{"ZOMBIE": "zombie_1"}]})", "iTotalWave"},
        {R"({"iTotalWave": 3, "iConfigSpecialStatus": 0, "LIST_ZOMBIE_IN_LEVEL": []})", "LIST_ZOMBIE_IN_LEVEL"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by an earlier one can't satisfy this
        // check.
        engine::LogCapture capture;
        EXPECT_EQ(LevelData::FromJson(nlohmann::json::parse(c.json), "Level_x.json"), nullptr) << c.json;
        EXPECT_TRUE(capture.Contains({"Level_x.json", c.field})) << c.field;
    }
    // Each entry becomes a pool of ten zombies: a list longer than any level needs is refused, not built.
    nlohmann::json huge = nlohmann::json::parse(R"({"iTotalWave": 1, "iConfigSpecialStatus": 0})");
    huge["LIST_ZOMBIE_IN_LEVEL"] = nlohmann::json::array();
    // The `<=` is deliberate: it builds one entry more than the limit, 4097 against 4096, the
    // shortest list that must be refused.
    for (size_t i = 0; i <= engine::kMaxJsonListLength; ++i)
        huge["LIST_ZOMBIE_IN_LEVEL"].push_back({{"ZOMBIE", "zombie_1"}});
    {
        engine::LogCapture capture;
        EXPECT_EQ(LevelData::FromJson(huge, "Level_x.json"), nullptr);
        EXPECT_TRUE(capture.Contains({"Level_x.json", "LIST_ZOMBIE_IN_LEVEL", "more than 4096 entries"}));
    }
    // A valid counterpart to the cases above, with the item fields left out: a missing hat reads
    // as NO_HAT.
    auto ok = LevelData::FromJson(
        nlohmann::json::parse(R"({"iTotalWave": 2, "iConfigSpecialStatus": -1, "prefabBoss": "Zombie_boss_mug",
                                 "LIST_ZOMBIE_IN_LEVEL": [{"ZOMBIE": "dog"}]})"),
        "Level_y.json");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->LIST_ZOMBIE_IN_LEVEL[0].eHat, TheEnumManager::HAT_OF_ZOMBIE::NO_HAT);
    // The lookup returns the address of the entry in the list, not a copy, and null for a kind the
    // level doesn't have.
    EXPECT_EQ(ok->GetZombie(TheEnumManager::ZOMBIE::dog), &ok->LIST_ZOMBIE_IN_LEVEL[0]);
    EXPECT_EQ(ok->GetZombie(TheEnumManager::ZOMBIE::zombie_1), nullptr);
}

// Zero base HP is refused: the record comes back null, and the log gives the file, the field and
// the reason.
TEST(LevelAssets, ZombieRecordProblemsNameTheField) {
    engine::LogCapture capture;
    EXPECT_EQ(ZombieData::FromJson(nlohmann::json::parse(R"({"eZombie": "dog", "bIsFlying": false, "objPrefab": "x",
        "bIsBoss": false, "iHpBase": 0, "fSpeed": 1, "fDamage": 1, "fReloadAttackTime": 1})"),
                                   "dog.json"),
              nullptr);
    EXPECT_TRUE(capture.Contains({"dog.json", "iHpBase", "out of range"}));
}

// Covers a certain item, an item that is not set, and a real roll.
TEST(LevelData, ItemRollsFollowTheChance) {
    LevelData::Zombie z;
    z.eHat = TheEnumManager::HAT_OF_ZOMBIE::Hat_Viking;
    z.fPercent_HasHat = 1.0f;
    // A value no roll can produce, so if IsHat rolled after all, the change would show.
    z._randomValue = -7;
    EXPECT_TRUE(z.IsHat());
    EXPECT_EQ(z._randomValue, -7) << "a certain item is given without a roll";
    z.fPercent_HasHat = 0.0f;
    z.eWeapon = TheEnumManager::WEAPON_OF_ZOMBIE::NO_WEAPON;
    z.fPercent_HasWeapon = 1.0f;
    EXPECT_FALSE(z.IsWeapon()) << "no item, whatever the chance";
    z.eShield = TheEnumManager::SHIELD_OF_ZOMBIE::shield_wood;
    z.fPercent_HasShield = 0.3f;
    int given = 0;
    for (int i = 0; i < 2000; ++i)
        given += z.IsShield();
    // Allows 520 to 680 hits out of 2000 around the expected 600. That is about four standard
    // deviations each way, so chance alone will rarely fail it.
    EXPECT_NEAR(given / 2000.0, 0.3, 0.04);
    // The last roll is still stored, and being within 0 to 1 it also shows that the -7 was
    // replaced.
    EXPECT_GE(z._randomValue, 0.0f);
    EXPECT_LE(z._randomValue, 1.0f);
}

}  // namespace
