// Waves, the start target, the boss, special zombies, the pools and the wave counter, in a real Gameplay scene.
#include "LevelTestSupport.hpp"

#include "game/level/ItemsSystem.hpp"
#include "game/level/StartLevel.hpp"

namespace {

using level_testing::LevelTest;
using STATUS = MainCode_Gameplay::GAME_STATUS;

class Waves : public LevelTest {
protected:
    // Long enough for a wave of `groups` groups to arrive: 2 s, then 0.1 s per group and per zombie (each wait
    // ends on the first frame past it, so a little more at 60 frames a second).
    void SpawnWave(int groups) { StepSeconds(2.2f + 0.12f * static_cast<float>(groups + 20 * groups) + 0.3f); }
};

TEST_F(Waves, SizesTotalsAndTheProgressBar) {
    LevelData cfg = OneKind(3);
    StartScene(&cfg);
    TheLevel& level = *TheLevel::Instance();
    ASSERT_EQ(level.LIST_WAVE.size(), 3u);
    const int sizes[] = {20, 40, 60};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(level.LIST_WAVE[i].GetTotalZombie(), sizes[i]);
        EXPECT_EQ(level.LIST_WAVE[i].GetTotalGroupZombie(), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(level.iTotalZombie, 120);
    EXPECT_EQ(level.GetTotalZombieInLevel(), 120);
    EXPECT_EQ(Controller().txtWave, "WAVE: 0/3");

    StrikeStartTarget();
    for (int wave = 0; wave < 3; ++wave) {
        SpawnWave(wave + 1);
        EXPECT_EQ(level.iCurrentWave, wave);
        EXPECT_EQ(Controller().txtWave, "WAVE: " + std::to_string(wave + 1) + "/3");
        EXPECT_EQ(static_cast<int>(Alive().size()), sizes[wave]);

        EXPECT_EQ(TheZombieManager::Instance()->iTotalZombieInWave, sizes[wave]);
        KillAll();
    }
    EXPECT_EQ(level.iCountZombie, 120);
    EXPECT_FLOAT_EQ(Controller().m_ZombieWaveBar.value, 1.0f);
    StepSeconds(2.1f);
    EXPECT_EQ(Controller().eGameStatus, STATUS::victory);
}

TEST_F(Waves, ALevelWithoutWavesIsWonTwoSecondsAfterTheStart) {
    LevelData cfg = OneKind(0);
    StartScene(&cfg);
    StrikeStartTarget();
    StepSeconds(1.9f);
    EXPECT_EQ(Controller().eGameStatus, STATUS::playing);
    StepSeconds(0.2f);
    EXPECT_EQ(Controller().eGameStatus, STATUS::victory);
    EXPECT_EQ(TheLevel::Instance()->iCurrentWave, 0);
}

TEST_F(Waves, TheBossIsTheThirdArrivalOfTheLastWaveAndVictoryWaitsForIt) {
    LevelData cfg = OneKind(2);
    cfg.prefabBoss = "Zombie_boss_mug";
    StartScene(&cfg);
    TheLevel& level = *TheLevel::Instance();
    StrikeStartTarget();
    SpawnWave(1);
    EXPECT_EQ(level.boss(), nullptr) << "no boss before the last wave";
    KillAll();
    while (!level.boss() && level.iCountZombie < 60)
        Step();
    ASSERT_NE(level.boss(), nullptr);
    EXPECT_EQ(level.iCountZombie, 20 + 3) << "two ordinary arrivals, then the boss with the third";
    // The boss shares the height of the ordinary zombie of its step, the last one spawned.
    EXPECT_FLOAT_EQ(level.boss()->transform().position().y, level._tempZombie->transform().position().y);
    EXPECT_FLOAT_EQ(level.boss()->transform().position().x, 10.0f);
    EXPECT_TRUE(Controller().m_BossHpBar.active);
    StepSeconds(5.5f);
    EXPECT_EQ(level.iCountZombie, 60);
    EXPECT_EQ(TheZombieManager::Instance()->iTotalZombieInWave, 41);
    Zombie* boss = level.boss();
    // The ordinary zombies die first: the level must not be won while the boss lives.
    for (Zombie* z : Alive())
        if (z != boss) z->HEALTH->ReduceHp(1e9f);
    StepSeconds(3.0f);
    EXPECT_EQ(Controller().eGameStatus, STATUS::playing);
    EXPECT_EQ(TheZombieManager::Instance()->iTotalZombieInWave, 1);
    boss->HEALTH->ReduceHp(1e9f);
    EXPECT_FALSE(boss->ALIVE);
    EXPECT_TRUE(boss->gameObject().activeSelf()) << "a boss takes 3 s to die";
    StepSeconds(2.9f);
    EXPECT_TRUE(Controller().m_BossHpBar.active);
    StepSeconds(0.2f);
    EXPECT_FALSE(boss->gameObject().activeSelf());
    EXPECT_FALSE(Controller().m_BossHpBar.active);
    EXPECT_EQ(Controller().eGameStatus, STATUS::playing);
    StepSeconds(2.1f);
    EXPECT_EQ(Controller().eGameStatus, STATUS::victory);
    EXPECT_TRUE(level.IsBossComming);
}

// Counts the zombie deaths the bus carries: a spawn that could not be made is no death of its own.
struct DeathCount {
    int deaths = 0;
    void OnDie(Zombie*) { ++deaths; }
    DeathCount() { TheEventManager::OnZombieDie.Subscribe(this, &DeathCount::OnDie); }
    ~DeathCount() { TheEventManager::OnZombieDie.Unsubscribe(this, &DeathCount::OnDie); }
};

// Broken data must never hang a level: a zombie that cannot be made counts as that zombie's death for its
// wave (no gems, no effects), so the waves go on and the level ends.
TEST_F(Waves, ZombiesThatCannotBeMadeCountAsDeadSoTheLevelEnds) {
    ZombieData* dog = engine::Resources::Load<ZombieData>(ZombieData::ResourcePath(TheEnumManager::ZOMBIE::dog));
    ASSERT_NE(dog, nullptr);
    const std::string dogTemplate = dog->objPrefab;
    const struct {
        const char* what;
        bool brokenTemplate;  // the dog's record names a template nobody registered
        bool missingRecord;   // the catalogue lacks the dog's record
        bool withGoodKind;    // the level also has a kind that works
        const char* boss;
    } cases[] = {
        {"only kind has no template", true, false, false, ""},
        {"one of two kinds has no template", true, false, true, ""},
        {"only kind has no record", false, true, false, ""},
        {"the boss has no template", false, false, true, "NoSuchBossTemplate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelData cfg = OneKind(2, TheEnumManager::ZOMBIE::dog);
        if (c.withGoodKind) {
            cfg.LIST_ZOMBIE_IN_LEVEL.push_back(cfg.LIST_ZOMBIE_IN_LEVEL.front());
            cfg.LIST_ZOMBIE_IN_LEVEL.back().ZOMBIE = TheEnumManager::ZOMBIE::zombie_1;
        }
        if (!c.brokenTemplate && !c.missingRecord)
            cfg.LIST_ZOMBIE_IN_LEVEL.front().ZOMBIE = TheEnumManager::ZOMBIE::zombie_2;
        cfg.prefabBoss = c.boss;
        if (c.brokenTemplate) dog->objPrefab = "NoSuchZombieTemplate";
        // Each case a fresh level: the last one's victory popup is gone and time runs.
        popups->CancelInvoke();
        popups->showing.clear();
        engine::Time::SetTimeScale(1.0f);
        TheLevel::configOverride = &cfg;
        ASSERT_TRUE(world->LoadSceneNow("Gameplay"));
        if (c.missingRecord) {
            auto& catalogue = TheZombieManager::Instance()->LIST_ZOMBIE_IN_GAME;
            std::erase(catalogue, dog);
        }
        Step(2);
        DeathCount spy;
        const int gemsBefore = record.iGem;
        StrikeStartTarget();
        // Whatever could be made is killed as it comes; the rest must not hold the waves back.
        for (int i = 0; i < 60 * 40 && Controller().eGameStatus == STATUS::playing; ++i) {
            KillAll();
            Step();
        }
        dog->objPrefab = dogTemplate;
        EXPECT_EQ(Controller().eGameStatus, STATUS::victory);
        EXPECT_EQ(TheLevel::Instance()->iCurrentWave, 2);
        EXPECT_EQ(spy.deaths, TheLevel::Instance()->iCountZombie) << "only zombies that lived died";
        if (!c.withGoodKind) {
            EXPECT_EQ(record.iGem, gemsBefore);
        }
    }
}

TEST_F(Waves, SpecialThreshold) {
    struct Case {
        float threshold;
        double lo, hi;
    } cases[] = {{-1, 0, 0}, {0, 0.0, 0.04}, {49, 0.4, 0.6}, {99, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        LevelData cfg = OneKind(4);
        cfg.iConfigSpecialStatus = c.threshold;
        StartScene(&cfg);
        StrikeStartTarget();
        int specials = 0, total = 0;
        for (int wave = 0; wave < 4; ++wave) {
            SpawnWave(wave + 1);
            for (Zombie* z : Alive()) {
                specials += z->SPECIAL_STATUS;
                ++total;
            }
            KillAll();
        }
        EXPECT_EQ(total, 200);
        EXPECT_GE(specials / 200.0, c.lo);
        EXPECT_LE(specials / 200.0, c.hi);
    }
}

TEST_F(Waves, StartTargetDistances) {
    struct Case {
        bool bullet;
        TheEnumManager::SUPPORT support;
        float distance;
        bool begins;
    } cases[] = {
        {true, {}, 2.0f, true},
        {true, {}, 2.01f, false},
        {false, TheEnumManager::SUPPORT::grenade, 3.9f, true},
        {false, TheEnumManager::SUPPORT::grenade, 4.1f, false},
        {false, TheEnumManager::SUPPORT::big_bomb, 15.0f, true},
        {false, TheEnumManager::SUPPORT::freeze, 0.0f, false},
        {false, TheEnumManager::SUPPORT::poison, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        LevelData cfg = OneKind(1);
        StartScene(&cfg);
        auto* target = engine::FindObject("StartLevel")->GetComponent<StartLevel>();
        const engine::Vector2 at{content::kStartTargetPosition.x + c.distance, content::kStartTargetPosition.y};
        if (c.bullet)
            TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::m16, at, 0.3f, 7);
        else
            TheEventManager::PostEvent_OnSupportCompleted(c.support, at);
        EXPECT_EQ(!target->gameObject().activeSelf(), c.begins);
        if (c.bullet) {
            EXPECT_EQ(target->iHp, c.begins ? 13 : 20);
            EXPECT_FLOAT_EQ(target->_tranOfHpBar->localScale().x, c.begins ? 13.0f / 20.0f : 1.0f);
        }
        StepSeconds(2.2f);
        EXPECT_EQ(TheLevel::Instance()->iCurrentWave, c.begins ? 0 : -1);
        // Once begun, a second strike does nothing more: one wave routine only.
        StrikeStartTarget();
        StepSeconds(2.2f);
        EXPECT_EQ(TheLevel::Instance()->iCurrentWave, 0);
    }
}

TEST_F(Waves, PoolsGrowOnDemandAndTheCounterStartsOneRun) {
    LevelData cfg = OneKind(2, TheEnumManager::ZOMBIE::dog);
    StartScene(&cfg);
    TheZombieManager& zm = *TheZombieManager::Instance();
    ASSERT_EQ(zm.LIST_POOL_OF_ZOMBIE.size(), 1u);
    EXPECT_EQ(zm.LIST_POOL_OF_ZOMBIE[0].CountZombie, 10);
    EXPECT_EQ(zm.LIST_POOL_OF_ZOMBIE[0].LIST.size(), 10u);
    for (Zombie* z : zm.LIST_POOL_OF_ZOMBIE[0].LIST) {
        EXPECT_FALSE(z->gameObject().activeSelf());
        EXPECT_EQ(z->transform().position(), (engine::Vector3{100, 100, 0}));
    }
    StrikeStartTarget();
    SpawnWave(1);
    EXPECT_EQ(zm.LIST_POOL_OF_ZOMBIE[0].CountZombie, 20) << "twenty alive at once";
    std::vector<Zombie*> first = Alive();
    KillAll();
    EXPECT_EQ(zm.iTotalZombieInWave, 0);
    SpawnWave(2);
    EXPECT_EQ(TheLevel::Instance()->iCurrentWave, 1) << "exactly one run: the next wave, not two";
    EXPECT_EQ(zm.LIST_POOL_OF_ZOMBIE[0].CountZombie, 40);
    // The dead of the first wave were taken again before any new object was made.
    std::vector<Zombie*> second = Alive();
    for (Zombie* z : first)
        EXPECT_NE(std::find(second.begin(), second.end(), z), second.end());
    // One death short of the end starts nothing.
    std::vector<Zombie*> alive = Alive();
    for (size_t i = 0; i + 1 < alive.size(); ++i)
        alive[i]->HEALTH->ReduceHp(1e9f);
    EXPECT_EQ(zm.iTotalZombieInWave, 1);
    StepSeconds(3.0f);
    EXPECT_EQ(Controller().eGameStatus, STATUS::playing);
}

TEST_F(Waves, TheDefenseTriggerTurnsWalkersToAttack) {
    LevelData cfg = OneKind(1, TheEnumManager::ZOMBIE::dog);
    StartScene(&cfg);
    StrikeStartTarget();
    StepSeconds(2.2f);
    std::vector<Zombie*> alive = Alive();
    ASSERT_FALSE(alive.empty());
    Zombie* z = alive.front();
    z->transform().SetPosition({-1.5f, 0, 0});
    StepSeconds(2.0f);
    EXPECT_EQ(z->eStatus, TheEnumManager::ZOMBIE_STATUS::attack);
    EXPECT_LE(z->transform().position().x, -1.9f);
    EXPECT_GT(z->transform().position().x, -2.6f);
    const float x = z->transform().position().x;
    StepSeconds(1.0f);
    EXPECT_EQ(z->transform().position().x, x) << "an attacking zombie stands";
}

}  // namespace
