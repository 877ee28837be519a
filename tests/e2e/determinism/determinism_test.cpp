// A seeded headless scene run for a few hundred frames must end in the same state every time: the same in two
// runs in one process, and the pinned hash below on every build flavour (the sanitizer build included). The
// scene exercises what a level leans on: a registered scene and template, the pool, timers, game-time and
// real-time routines, a pause (time scale 0), trigger areas, the event bus, scripted taps with the point hit
// test, deferred destroys and the random source.
//
// If a deliberate engine change moves the hash, check that both runs still agree, read the counters printed on
// failure, and pin the new value in the same commit as the change, saying why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/platform/Random.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr uint64_t kPinnedHash = 0x7eabb0c501c9f813ULL;
constexpr int kFrames = 480;

struct Counters {
    int spawned = 0, escaped = 0, wallHits = 0, kills = 0, destroyed = 0;
    int taps = 0, directHits = 0, bulletEvents = 0, attackEvents = 0;
    int wobbles = 0, realtimeTicks = 0, spawnTimerTicks = 0;
    float damageTaken = 0;
};
Counters* g_counters = nullptr;

// A walker crosses the field right to left, wobbling on a game-time routine, and takes hits from the bus.
class Walker : public engine::Component {
public:
    float speed = 2;
    int hp = 1;
    float damage = 5;

    void OnEnable() override {
        TheEventManager::OnBulletCompleted.Subscribe(this, &Walker::HitBullet);
        StartRoutine(Wobble());
    }
    void OnDisable() override { TheEventManager::OnBulletCompleted.Unsubscribe(this, &Walker::HitBullet); }
    void Update() override {
        transform().Translate({-speed * engine::Time::deltaTime(), 0, 0});
        if (transform().position().x < 0) {  // past the wall: gone off the field
            ++g_counters->escaped;
            gameObject().SetActive(false);
        }
    }
    void HitBullet(TheEnumManager::WEAPON, Vector2 pos, float range, int dmg) {
        if (Vector2::Distance(pos, transform().position()) > range) return;
        hp -= dmg;
        if (hp > 0) return;
        ++g_counters->kills;
        // Most kills go back to the pool; every fourth object is destroyed outright, so the pool has to replace it.
        if (g_counters->kills % 4 == 0) {
            ++g_counters->destroyed;
            engine::Destroy(&gameObject());
        } else {
            gameObject().SetActive(false);
        }
    }

private:
    engine::Routine Wobble() {
        for (;;) {
            co_await engine::Wait{engine::Random::Range(0.1f, 0.5f)};
            transform().Translate({0, engine::Random::Range(-0.3f, 0.3f), 0});
            ++g_counters->wobbles;
        }
    }
};

// The defense line: a trigger area that turns a walker's arrival into an attack on the bus.
class Wall : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        Walker* w = other.gameObject().GetComponent<Walker>();
        if (!w) return;
        ++g_counters->wallHits;
        TheEventManager::ZombieEvent_OnZombieAttack(w->damage);
        other.gameObject().SetActive(false);
    }
};

// Spawns on a repeating timer, fires at scripted taps, pauses the game for a while, keeps a real-time clock.
class Director : public engine::Component {
public:
    void Awake() override {
        InvokeRepeating(&Director::Spawn, 0.1f, 0.35f);
        StartRoutine(RealClock());
    }
    void OnEnable() override { TheEventManager::OnZombieAttack.Subscribe(this, &Director::HandleZombieAttack); }
    void OnDisable() override { TheEventManager::OnZombieAttack.Unsubscribe(this, &Director::HandleZombieAttack); }
    void Update() override {
        const uint64_t f = engine::Time::frameCount();
        if (f == 200) engine::Time::SetTimeScale(0);  // a popup would do this; game time and fixed steps stop
        if (f == 240) engine::Time::SetTimeScale(1);
        if (engine::Input::GetMouseButtonDown()) {
            ++g_counters->taps;
            const Vector2 px = engine::Input::mousePosition();
            const Vector2 p{px.x / 100.0f - 9.6f, 5.4f - px.y / 100.0f};
            if (gameObject().world().physics().OverlapPoint(p)) ++g_counters->directHits;
            TheEventManager::OnBulletCompleted.Subscribe(this, &Director::HandleBullet);
            TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::ak47, p, 1.2f, 1);
            TheEventManager::OnBulletCompleted.Unsubscribe(this, &Director::HandleBullet);
        }
    }
    void HandleZombieAttack(float d) {
        ++g_counters->attackEvents;
        g_counters->damageTaken += d;
    }
    void HandleBullet(TheEnumManager::WEAPON, Vector2, float, int) { ++g_counters->bulletEvents; }

private:
    void Spawn() {
        ++g_counters->spawnTimerTicks;
        auto* pool = TheObjectPoolingManager::Instance();
        engine::GameObject* obj = pool->GetObjectPooling(TheEnumManager::POOLING_OBJECT::bullet_of_zombie)->GetObject();
        obj->transform().SetPosition({10, engine::Random::Range(-4.0f, 4.0f), 0});
        Walker* w = obj->GetComponent<Walker>();
        w->speed = engine::Random::Range(1.5f, 4.0f);
        w->hp = engine::Random::Range(1, 4);
        w->damage = static_cast<float>(engine::Random::Range(2, 9));
        obj->SetActive(true);
        ++g_counters->spawned;
    }
    engine::Routine RealClock() {
        for (;;) {
            co_await engine::WaitRealtime{0.5f};  // runs on through the pause
            ++g_counters->realtimeTicks;
        }
    }
};

void BuildScene(engine::World& w) {
    engine::GameObject* poolObj = w.CreateObject("ObjectPooling");
    auto* pool = poolObj->AddComponent<TheObjectPoolingManager>();
    pool->LIST_POOLING_OBECJT.push_back(TheObjectPoolingManager::PoolingObject::Make(
        TheEnumManager::POOLING_OBJECT::bullet_of_zombie, *engine::World::FindPrefab("DeterminismWalker"), 6));

    engine::GameObject* wall = w.CreateObject("Wall");
    wall->transform().SetPosition({4, 0, 0});
    auto* box = wall->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.6f, 4};  // walkers on the outer lanes pass it and escape
    wall->AddComponent<Wall>();

    w.CreateObject("Director")->AddComponent<Director>();
}

void RegisterContent() {
    engine::World::RegisterPrefab({"DeterminismWalker", [](engine::World& w) {
                                       engine::GameObject* g = w.CreateObject("Walker");
                                       g->AddComponent<engine::CircleCollider2D>()->radius = 0.4f;
                                       g->AddComponent<Walker>();
                                       return g;
                                   }});
    engine::World::RegisterScene("DeterminismTest", BuildScene);
}

struct Hasher {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ULL;
    }
    template <class T>
    void Value(T v) {
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) { Bytes(s.data(), s.size()); }
};

void HashObject(Hasher& h, const engine::Transform& t) {
    const engine::GameObject& g = t.gameObject();
    h.Text(g.name());
    h.Value(g.activeSelf());
    const Vector3 p = t.position();
    h.Value(p.x);
    h.Value(p.y);
    h.Value(p.z);
    if (const Walker* w = g.GetComponent<Walker>()) {
        h.Value(w->hp);
        h.Value(w->speed);
    }
    for (const engine::Transform* c : t.children())
        HashObject(h, *c);
}

struct RunResult {
    uint64_t hash = 0;
    Counters counters;
};

RunResult RunOnce() {
    Counters counters;
    g_counters = &counters;
    engine::Random::InitState(20261223);
    auto world = std::make_unique<engine::World>();
    auto in = std::make_unique<engine::ScriptedInput>();
    engine::ScriptedInput* input = in.get();
    engine::Input::SetSource(std::move(in));
    EXPECT_TRUE(world->LoadSceneNow("DeterminismTest"));

    // The player's taps come from their own stream, so the script does not depend on the game's draws.
    engine::Pcg32 taps(7);
    for (int f = 0; f < kFrames; ++f) {
        if (f % 9 == 4) {
            const float x = 1300 + static_cast<float>(taps.Below(600));  // over the right half, where walkers are
            const float y = 140 + static_cast<float>(taps.Below(800));
            input->Tap({x, y});
        }
        world->RunFrame(1.0f / 60.0f);
    }

    Hasher h;
    for (const engine::Transform* t : world->RootTransforms())
        HashObject(h, *t);
    h.Bytes(&counters, sizeof counters);
    h.Value(engine::Time::frameCount());
    h.Value(engine::Time::time());
    h.Value(engine::Random::GetState().state);
    h.Value(world->routineCount());
    h.Value(world->objectCount());
    h.Value(TheEventManager::OnBulletCompleted.Count());

    world.reset();
    engine::Input::SetSource(nullptr);
    g_counters = nullptr;
    return {h.h, counters};
}

std::string Describe(const Counters& c) {
    return "spawned " + std::to_string(c.spawned) + ", escaped " + std::to_string(c.escaped) + ", wall hits " +
           std::to_string(c.wallHits) + ", kills " + std::to_string(c.kills) + ", destroyed " +
           std::to_string(c.destroyed) + ", taps " + std::to_string(c.taps) + ", direct hits " +
           std::to_string(c.directHits) + ", bullet events " + std::to_string(c.bulletEvents) + ", attacks " +
           std::to_string(c.attackEvents) + ", wobbles " + std::to_string(c.wobbles) + ", real-time ticks " +
           std::to_string(c.realtimeTicks) + ", spawn ticks " + std::to_string(c.spawnTimerTicks) + ", damage " +
           std::to_string(c.damageTaken);
}

TEST(Determinism, SeededSceneEndsInThePinnedState) {
    RegisterContent();
    const RunResult a = RunOnce();
    const RunResult b = RunOnce();
    SCOPED_TRACE(Describe(a.counters));

    // Every mechanism took part, or the hash would pin a scene where nothing happens.
    EXPECT_GT(a.counters.spawned, 20);
    EXPECT_GT(a.counters.wallHits, 0);
    EXPECT_GT(a.counters.escaped, 0);
    EXPECT_GT(a.counters.kills, 4);
    EXPECT_GT(a.counters.destroyed, 0);
    EXPECT_GT(a.counters.directHits, 0);
    EXPECT_EQ(a.counters.bulletEvents, a.counters.taps);
    EXPECT_EQ(a.counters.attackEvents, a.counters.wallHits);
    EXPECT_GT(a.counters.wobbles, 0);
    // 480 frames of 1/60 s are 8 s of real time: 16 ticks of the real-time clock, pause or not; the spawn timer
    // counts game time, which stood still for 40 frames: 7.33 s of it, so ticks at 0.1 s, 0.45 s, ..., 7.1 s.
    EXPECT_EQ(a.counters.realtimeTicks, 16);
    EXPECT_EQ(a.counters.spawnTimerTicks, 21);

    EXPECT_EQ(a.hash, b.hash) << "two runs of the same seed and input diverged";
    EXPECT_EQ(a.hash, kPinnedHash) << std::hex << "state hash 0x" << a.hash;
}

}  // namespace
