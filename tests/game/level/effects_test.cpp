// Effects: what each impact shows, the camera shake and how long it lasts, the damage numbers, the boss's big
// blood, and the lifetimes that hand pooled effects back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "game/level/EffectBigBlood.hpp"
#include "game/level/EffectCamera.hpp"
#include "game/level/TextValue.hpp"
#include "game/level/TimeLife.hpp"
#include "game/level/ZombiesTestSupport.hpp"

namespace {

using POOL = TheEnumManager::POOLING_OBJECT;
using WEAPON = TheEnumManager::WEAPON;
using SUPPORT = TheEnumManager::SUPPORT;
using ZOMBIE = TheEnumManager::ZOMBIE;
using LEVEL = EffectCamera::LEVEL;

class Effects : public zombies_testing::ZombiesTest {
protected:
    void SetUp() override {
        ZombiesTest::SetUp();
        StartWith(ZOMBIE::zombie_1);
        // The start target answers bombs with its own explosion; these tests look at the effect manager alone.
        if (engine::GameObject* target = world->Find("StartLevel")) target->SetActive(false);
        camera = EffectCamera::Instance();
        ASSERT_NE(camera, nullptr) << "the gameplay camera shakes";
        rest = camera->transform().localPosition();
    }
    // Seconds the camera spends off its rest position, stepped frame by frame until the shake is over.
    float ShakeTime(bool* moved = nullptr) {
        int shaken = 0;
        for (int i = 0; camera->bAllowshaking && i < 300; ++i) {
            Step();
            if (camera->transform().localPosition() != rest) ++shaken;
        }
        if (moved) *moved = shaken > 0;
        return static_cast<float>(shaken) / 60;
    }
    // A shake of `seconds` covers the frames that begin inside it.
    static void ExpectShake(float measured, float seconds) {
        EXPECT_GE(measured, seconds - 1e-4f);
        EXPECT_LE(measured, seconds + 1.0f / 60 + 1e-4f);
    }
    // Where pooled effects are in use right now, by kind.
    struct Shown {
        int small, large, freezeMarkers;
    };
    Shown NowShown() const {
        return {InUse(POOL::exploison_bullet), InUse(POOL::main_exploison), InUse(POOL::freeze_range)};
    }
    EffectCamera* camera = nullptr;
    engine::Vector3 rest{};
};

TEST_F(Effects, PlayersHitsShowTheirWeaponsImpact) {
    struct Case {
        WEAPON weapon;
        int small, large;
        bool shake;
        int bangs;
    } cases[] = {
        {WEAPON::colt_python, 1, 0, false, 0},    {WEAPON::ak47, 1, 0, false, 0},    {WEAPON::shotgun, 5, 0, false, 0},
        {WEAPON::shotgun2barrel, 5, 0, false, 0}, {WEAPON::firegun, 0, 0, false, 0},  // the flame is its own effect
        {WEAPON::bazoka, 0, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TheEnumManager::ToName(c.weapon));
        sounds.clear();
        const engine::Vector2 at{4, -1};
        TheEventManager::PostEvent_OnBulletCompleted(c.weapon, at, 0.5f, 30);
        const Shown s = NowShown();
        EXPECT_EQ(s.small, c.small);
        EXPECT_EQ(s.large, c.large);
        EXPECT_EQ(camera->bAllowshaking, c.shake);
        EXPECT_EQ(Count("sfx_explosion_grenade"), c.bangs);
        // Shotgun pellets spread within a unit of the hit, each at depth 0.
        for (engine::GameObject* g : ActiveOf(POOL::exploison_bullet)) {
            const engine::Vector3 p = g->transform().position();
            EXPECT_LE(engine::Vector2::Distance({p.x, p.y}, at), 1.0f + 1e-5f);
            EXPECT_FLOAT_EQ(p.z, 0);
        }
        StepSeconds(1.0f);
        EXPECT_EQ(InUse(POOL::exploison_bullet), 0) << "back in the pool";
        EXPECT_EQ(InUse(POOL::main_exploison), 0);
    }
}

TEST_F(Effects, SupportsShowALargeExplosionAndTheirOwnExtras) {
    struct Case {
        SUPPORT support;
        std::vector<std::string> sounds;
        float shakeSeconds;  // level k lasts k x 0.06 s
        int freezeMarkers;
        bool flash;
    } cases[] = {
        {SUPPORT::grenade, {"sfx_explosion_grenade"}, 0.18f, 0, false},
        {SUPPORT::freeze, {"sfx_break", "sfx_explosion_freeze"}, 0.06f, 1, false},
        {SUPPORT::poison, {"sfx_break"}, 0.06f, 0, false},
        {SUPPORT::big_bomb, {"sfx_explosion_bigbomb"}, 0.36f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TheEnumManager::ToName(c.support));
        sounds.clear();
        TheEventManager::PostEvent_OnSupportCompleted(c.support, {1, 1});
        EXPECT_EQ(sounds, c.sounds);
        const Shown s = NowShown();
        EXPECT_EQ(s.large, 1);
        EXPECT_EQ(s.freezeMarkers, c.freezeMarkers);
        engine::GameObject* flash = world->Find("Effect_white_flash");
        EXPECT_EQ(flash != nullptr, c.flash);
        bool moved = false;
        ExpectShake(ShakeTime(&moved), c.shakeSeconds);
        EXPECT_TRUE(moved);
        EXPECT_EQ(camera->transform().localPosition(), rest) << "shaking ends at the rest position";
        StepSeconds(1.6f);
        EXPECT_EQ(InUse(POOL::main_exploison), 0);
        EXPECT_EQ(InUse(POOL::freeze_range), 0);
        EXPECT_EQ(world->Find("Effect_white_flash"), nullptr) << "the flash is gone";
    }
}

TEST_F(Effects, TheFreezeMarkerShowsTheFreezesReach) {
    supports[1] = {2.5f, 0, 4.0f};
    TheEventManager::PostEvent_OnSupportCompleted(SUPPORT::freeze, {0, 0});
    const auto markers = ActiveOf(POOL::freeze_range);
    ASSERT_EQ(markers.size(), 1u);
    Step(100);  // its motion ends at full size
    EXPECT_NEAR(markers[0]->transform().localScale().x, 2.5f, 1e-4f);
}

TEST_F(Effects, ZombieShotsBurstWhereTheyLand) {
    struct Case {
        ZOMBIE kind;
        int small, large;
        std::vector<std::string> sounds;
    } cases[] = {
        {ZOMBIE::ruoi, 1, 0, {"sfx_zom_bullet_explosion"}},   {ZOMBIE::muoi, 1, 0, {}},
        {ZOMBIE::boss_mug, 0, 1, {"sfx_explosion_grenade"}},  {ZOMBIE::boss_soldier, 0, 1, {"sfx_explosion_grenade"}},
        {ZOMBIE::boss_frog, 0, 1, {"sfx_explosion_grenade"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TheEnumManager::ToName(c.kind));
        sounds.clear();
        TheEventManager::PostEvent_OnZombieBulletCompleted(c.kind, {-7, 0.5f});
        const Shown s = NowShown();
        EXPECT_EQ(s.small, c.small);
        EXPECT_EQ(s.large, c.large);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_FALSE(camera->bAllowshaking);
        StepSeconds(1.0f);
    }
}

TEST_F(Effects, ShakeDurationsAndASecondShakeReplacesTheFirst) {
    for (int k = 1; k <= 6; ++k) {
        camera->ShakingCamera(static_cast<LEVEL>(k - 1));
        const auto level = static_cast<float>(k);
        EXPECT_FLOAT_EQ(camera->shakeDuration, level * 0.03f);
        SCOPED_TRACE(k);
        ExpectShake(ShakeTime(), level * 0.06f);
        EXPECT_EQ(camera->transform().localPosition(), rest);
    }
    // A long shake, then a short one: the short one's time is what is left.
    camera->ShakingCamera(LEVEL::level_6);
    Step(3);
    camera->ShakingCamera(LEVEL::level_1);
    ExpectShake(ShakeTime(), 0.06f);
    // It wanders no further than its amplitude.
    camera->ShakingCamera(LEVEL::level_6);
    while (camera->bAllowshaking) {
        Step();
        EXPECT_LE(engine::Vector3::Distance(camera->transform().localPosition(), rest), 0.1f + 1e-5f);
    }
}

TEST_F(Effects, AShakeSettlesWhileTheGameIsPaused) {
    camera->ShakingCamera(LEVEL::level_3);
    engine::Time::SetTimeScale(0);
    StepSeconds(0.3f);
    EXPECT_FALSE(camera->bAllowshaking);
    EXPECT_EQ(camera->transform().localPosition(), rest);
}

TEST_F(Effects, DamageNumbers) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{25, "-25"}, {0, "-0"}, {1200, "-1200"}};
    for (const Case& c : cases) {
        engine::GameObject* g = Zombie::TakeFromPool(POOL::text_blood);
        ASSERT_NE(g, nullptr);
        auto* tv = g->GetComponent<TextValue>();
        ASSERT_NE(tv, nullptr);
        tv->SetValue(c.value);
        EXPECT_EQ(tv->text, c.text);
        ASSERT_NE(tv->m_TextMesh, nullptr);
        EXPECT_EQ(tv->m_TextMesh->text, c.text);
    }
    // A hit shows its number over the zombie; it rises, fades and goes back to the pool.
    Zombie* z = Spawn(ZOMBIE::zombie_1, {3, -1});
    z->HEALTH->ReduceHp(7.9f);
    engine::GameObject* number = z->HEALTH->_textBlood.get();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponent<TextValue>()->text, "-7");
    const float y0 = number->transform().position().y;
    StepSeconds(0.5f);
    EXPECT_GT(number->transform().position().y, y0);
    EXPECT_LT(number->GetComponent<TextValue>()->m_TextMesh->color.a, 1.0f);
    StepSeconds(0.4f);
    EXPECT_FALSE(number->activeSelf());
}

TEST_F(Effects, UnderASteadyHailOfHitsTheDamageNumbersStopGrowing) {
    // Six hits a frame, each showing a number that floats 0.8 s, would want some 290 numbers at once.
    std::vector<Zombie*> zombies;
    for (int i = 0; i < 6; ++i)
        if (Zombie* z = Spawn(ZOMBIE::zombie_1, {5.0f + 0.5f * static_cast<float>(i), -2.0f + static_cast<float>(i)}))
            zombies.push_back(z);
    ASSERT_FALSE(zombies.empty());
    for (Zombie* z : zombies)
        z->HEALTH->iHP = 1e9f;
    TheObjectPoolingManager::PoolingObject* pool =
        TheObjectPoolingManager::Instance()->GetObjectPooling(POOL::text_blood);
    ASSERT_NE(pool, nullptr);
    int hit = 0;
    auto hail = [&](float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            for (int i = 0; i < 6; ++i, ++hit) {
                Zombie* z = zombies[static_cast<size_t>(hit) % zombies.size()];
                // Each hit as if on another zombie of a big horde: forgetting the last number keeps the hits
                // from adding into it, so every one asks the pool for a number of its own.
                z->HEALTH->_textBlood.reset();
                z->HEALTH->ReduceHp(static_cast<float>(hit % 90 + 1));
            }
            Step();
            ASSERT_LE(InUse(POOL::text_blood), TextValue::kMostAlive);
        }
    };
    hail(2);
    const size_t settled = pool->LIST_POOL.size();
    EXPECT_EQ(settled, static_cast<size_t>(TextValue::kMostAlive));
    hail(8);
    EXPECT_EQ(pool->LIST_POOL.size(), settled);
    // The newest hit still shows, over its zombie; the reused numbers are the oldest ones.
    Zombie* last = zombies[static_cast<size_t>(hit - 1) % zombies.size()];
    engine::GameObject* shown = last->HEALTH->_textBlood.get();
    ASSERT_TRUE(shown && shown->activeSelf());
    EXPECT_EQ(shown->GetComponent<TextValue>()->text, "-" + std::to_string((hit - 1) % 90 + 1));
    float youngest = 1, oldest = 0;
    for (engine::GameObject* g : ActiveOf(POOL::text_blood)) {
        const TimeLife* life = g->GetComponent<TimeLife>();
        youngest = std::min(youngest, life->fTimeLife - life->fCountTime);
        oldest = std::max(oldest, life->fTimeLife - life->fCountTime);
    }
    EXPECT_LT(youngest, 0.05f);
    // 120 numbers at 360 a second: only the last third of a second's are still up.
    EXPECT_LE(oldest, static_cast<float>(TextValue::kMostAlive) / 360 + 1.0f / 60);
    // When the hail stops they all go back to the pool.
    StepSeconds(0.85f);
    EXPECT_EQ(InUse(POOL::text_blood), 0);
}

TEST_F(Effects, TheBossesBigBloodBurstsAroundItsPointThenGoes) {
    auto crunches = [&] {
        return std::count(services.zombieSounds.begin(), services.zombieSounds.end(),
                          GameServices::ZombieSound::Explosion);
    };
    engine::GameObject* big = engine::Instantiate(TheObjectPoolingManager::Instance()->prefabBigBlood, {5, -1, 0});
    ASSERT_NE(big, nullptr);
    engine::Ref<engine::GameObject> ref(big);
    auto* blood = big->GetComponent<EffectBigBlood>();
    ASSERT_NE(blood, nullptr);
    const int n = blood->NumberOfBlood;
    ASSERT_GT(n, 1);
    int maxInUse = 0;
    for (int i = 0; i < 60 * 3 && ref.get(); ++i) {
        Step();
        maxInUse = std::max(maxInUse, InUse(POOL::zombie_blood_exploison));
        for (engine::GameObject* b : ActiveOf(POOL::zombie_blood_exploison)) {
            const engine::Vector3 p = b->transform().position();
            EXPECT_LE(engine::Vector2::Distance({p.x, p.y}, {5, -1}), 2.0f + 1e-4f);
        }
    }
    EXPECT_FALSE(ref.get()) << "it removes itself after its last burst";
    EXPECT_EQ(crunches(), n);
    EXPECT_GE(maxInUse, 1);
}

TEST_F(Effects, TimeLifeEndsAnEffectByItsKind) {
    for (TimeLife::TYPE type : {TimeLife::TYPE::Active, TimeLife::TYPE::Destroy}) {
        engine::GameObject* g = world->CreateObject("fx");
        auto* tl = g->AddComponent<TimeLife>();
        tl->fTimeLife = 0.5f;
        tl->eType = type;
        g->SetActive(false);
        g->SetActive(true);
        engine::Ref<engine::GameObject> ref(g);
        StepSeconds(0.45f);
        ASSERT_TRUE(ref.get());
        EXPECT_TRUE(g->activeSelf());
        StepSeconds(0.1f);
        if (type == TimeLife::TYPE::Active) {
            ASSERT_TRUE(ref.get());
            EXPECT_FALSE(g->activeSelf());
            EXPECT_FLOAT_EQ(tl->fCountTime, 0.5f) << "ready for its next use";
        } else {
            EXPECT_FALSE(ref.get());
        }
    }
}

}  // namespace
