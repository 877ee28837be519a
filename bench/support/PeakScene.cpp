#include "PeakScene.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "game/arsenal/BulletBazoka.hpp"
#include "game/arsenal/ItemOfSupport.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/data/GunData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieHealth.hpp"
#include "game/services/TheObjectPoolingManager.hpp"
#include "support/AllocationCounter.hpp"
#include "support/PeakField.hpp"

namespace bench_support {

namespace {

using PO = TheEnumManager::POOLING_OBJECT;

int CountActive(std::initializer_list<PO> kinds) {
    int n = 0;
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
    if (!pools) return 0;
    for (PO kind : kinds)
        if (auto* pool = pools->GetObjectPooling(kind))
            for (auto& r : pool->LIST_POOL)
                n += r && r->activeInHierarchy();
    return n;
}

engine::GameObject* LaunchRocket() {
    // Made once, as the bazooka keeps its own path: the harness must not allocate what the game does not.
    static const std::vector<engine::Vector2> kPath{{-4.8f, 1.9f}, {-2.6f, 3.1f}, {0.5f, 3.2f}, {6, -1}};
    engine::GameObject* r = TheObjectPoolingManager::Instance()->GetObjectPooling(PO::bullet_of_bazoka)->GetObject();
    r->GetComponent<BulletBazoka>()->Setup(kPath, 2, 1);
    r->SetActive(true);
    return r;
}

// Grenade, freeze and poison in turn, at the middle of the crowd.
engine::GameObject* ThrowItem(int& thrown) {
    static constexpr PO kItems[] = {PO::support_grenade, PO::support_freeze, PO::support_poison};
    const PO kind = kItems[thrown++ % 3];
    engine::GameObject* it = TheObjectPoolingManager::Instance()->GetObjectPooling(kind)->GetObject();
    it->transform().SetPosition({-4.91f, 2.54f, 0});
    it->GetComponent<ItemOfSupport>()->SetMove({-4.91f, 2.54f}, {5, -2});
    it->SetActive(true);
    return it;
}

}  // namespace

PeakScene::PeakScene(Options options) : _options(options) {
    _dataDir = (std::filesystem::temp_directory_path() / "lastline_peak_bench").string();
    std::filesystem::create_directories(_dataDir);
    engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
    engine::Paths::SetDataDir(_dataDir);
    engine::Prefs::Open(_dataDir + "/prefs.json");
    auto input = std::make_unique<engine::ScriptedInput>();
    _pointer = input.get();
    engine::Input::SetSource(std::move(input));
    engine::Random::InitState(7);
    engine::Time::SetTimeScale(1);

    // As the app builds a headless run: the Graphics, the World with the Graphics installed, the game's start.
    _graphics =
        std::make_unique<engine::Graphics>(std::make_unique<engine::NullRenderBackend>(engine::Vector2{1920, 1080}));
    _world = std::make_unique<engine::World>();
    _graphics->Install(*_world);
    content::RegisterMenuContent();
    content::RegisterGameplayContent();
    _world->BeginBuild();
    content::BuildPersistentManagers(*_world);
    _world->EndBuild();
    _world->RunFrame(1.0f / 60);

    // One gun in the bar, never running dry.
    TheWeaponManager* weapons = TheWeaponManager::Instance();
    GunData* gun = weapons->GetWeapon(options.gun);
    gun->m_data->bIsInfiniteAmmo = true;
    weapons->LIST_EQUIPED_WEAPON = {gun};
    TheDataManager::Instance()->thisPlayerData.iCurrentLevel = 44;
    _world->LoadSceneNow("Gameplay");
    for (int i = 0; i < 30; ++i)
        _world->RunFrame(1.0f / 60);

    // The field: walkers and flyers with the health of the level, sent again as they die, and the frog boss,
    // who cannot die.
    _alive = FillPeakField(options.zombies - 1, /*mortal=*/true);
    engine::GameObject* bossObj = engine::Instantiate(*engine::World::FindPrefab("Zombie_boss_frog"), {7, -1, 0});
    _boss = bossObj->GetComponent<Zombie>();
    _boss->Init({7, -1}, false);
    _boss->HEALTH = std::make_unique<ZombieHealth>(_boss);
    _boss->HEALTH->iHP = 1e12f;
    _alive.push_back(_boss);

    // The flyers' and the boss's shots hit the home all run long: the line must outlast them.
    DefenseSystems& defense = Soldier::Instance()->DEFENSE_MANAGER;
    for (auto& unit : defense.LIST_DEFENSE)
        unit.fDefenseValue = 3e6f;  // seven digits: the bar's "9000000/9000000" stays a short string
    defense.fTotalDefense = defense.GetCurrentDefense();

    // The level counts as started (its waves must not run out during the run): the start target goes.
    if (engine::GameObject* start = engine::FindObject("StartLevel")) start->SetActive(false);

    // Hold fire on the middle of the field through the pointer.
    const engine::Vector3 aim = engine::Camera::main()->WorldToScreenPoint({4, -1, 0});
    _pointer->Press({aim.x, aim.y});
    if (options.rocket) _rocket = LaunchRocket();
    if (options.thrownItem) _item = ThrowItem(_thrown);
}

PeakScene::~PeakScene() {
    _pointer->Release();
    _world.reset();
    _graphics.reset();
    engine::Input::SetSource(nullptr);
}

void PeakScene::Frame() {
    _world->RunFrame(1.0f / 60);
    if (_rocket && !_rocket->activeSelf()) _rocket = LaunchRocket();
    if (_item && !_item->activeSelf()) _item = ThrowItem(_thrown);
    KeepFieldFull(_alive, _boss);
}

void PeakScene::WarmUp(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame();
}

int PeakScene::Projectiles() const {
    return CountActive({PO::bullet, PO::bullet_of_shotgun, PO::bullet_of_bazoka, PO::bullet_fire});
}

int PeakScene::DamageNumbers() const {
    return CountActive({PO::text_blood});
}

int PeakScene::Effects() const {
    return CountActive({PO::exploison_bullet, PO::blood_of_zombie, PO::zombie_blood_exploison, PO::smock_of_bazoka,
                        PO::main_exploison, PO::main_exploison_small, PO::effect_freeze, PO::fire_of_enemies,
                        PO::remove_item, PO::freeze_range});
}

bool PeakScene::playing() const {
    MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    return g && g->eGameStatus == MainCode_Gameplay::GAME_STATUS::playing;
}

void PeakScene::Measure(benchmark::State& state, void (*frame)(PeakScene&)) {
    WarmUp();
    TraceFromNow();
    const long long before = Allocations();
    long long frames = 0, allocations = 0;
    for ([[maybe_unused]] auto _ : state) {
        frame(*this);
        if (++frames % 30 == 0) {
            state.PauseTiming();
            allocations += Allocations();
            Sample();
            allocations -= Allocations();  // what counting allocates is not the frame's
            state.ResumeTiming();
        }
    }
    allocations += Allocations() - before;
    StopTracing();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
    state.counters["projectiles"] = _samples > 0 ? _sampledProjectiles / _samples : 0;
    state.counters["numbers_and_effects"] = _samples > 0 ? _sampled / _samples : 0;
    state.counters["damage_numbers"] = DamageNumbers();
    if (!playing()) state.SkipWithError("the level stopped playing");
}

void PeakScene::Sample() {
    _sampled += DamageNumbers() + Effects();
    _sampledProjectiles += Projectiles();
    ++_samples;
}

int PeakScene::Submitted() const {
    return _graphics->lastFrame().submitted;
}

}  // namespace bench_support
