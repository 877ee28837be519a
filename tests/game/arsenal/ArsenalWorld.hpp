// A gameplay-like scene for the arsenal: the data managers on a fresh save, a main camera, the gameplay
// controller (playing once started), the pools, and the soldier with the support manager built from the
// arsenal's own scene data. Sounds and the guns' events are recorded; the pointer is scripted in world units.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Camera.hpp"
#include "game/arsenal/HandOfWeapon.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/arsenal/TheSupportManager.hpp"
#include "game/content/gameplay/Arsenal.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/DataWorld.hpp"
#include "game/data/GunData.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace arsenal_test {

using W = TheEnumManager::WEAPON;
using engine::Vector2;

struct Hit {
    W weapon;
    Vector2 pos;
    float range;
    int damage;
    uint64_t frame;
};

// Listens on the bus for what the arsenal announces.
struct BusSpy {
    std::vector<Hit> hits;
    int noBullet = 0;
    std::vector<W> shots;
    std::vector<W> changed;
    std::vector<std::pair<TheEnumManager::SUPPORT, Vector2>> landings;
    void OnHit(W w, Vector2 p, float r, int d) { hits.push_back({w, p, r, d, engine::Time::frameCount()}); }
    void OnNoBullet(GunData*) { ++noBullet; }
    void OnShot(GunData* g) { shots.push_back(g->m_data->eWeapon); }
    void OnChanged(GunData* g) { changed.push_back(g->m_data->eWeapon); }
    void OnLanding(TheEnumManager::SUPPORT s, Vector2 p) { landings.emplace_back(s, p); }
    void Attach() {
        TheEventManager::OnBulletCompleted.Subscribe(this, &BusSpy::OnHit);
        TheEventManager::OnWeaponNoBullet.Subscribe(this, &BusSpy::OnNoBullet);
        TheEventManager::OnWeaponShot.Subscribe(this, &BusSpy::OnShot);
        TheEventManager::OnChangedWeapon.Subscribe(this, &BusSpy::OnChanged);
        TheEventManager::OnSupportCompleted.Subscribe(this, &BusSpy::OnLanding);
    }
    void Detach() {
        TheEventManager::OnBulletCompleted.Unsubscribe(this, &BusSpy::OnHit);
        TheEventManager::OnWeaponNoBullet.Unsubscribe(this, &BusSpy::OnNoBullet);
        TheEventManager::OnWeaponShot.Unsubscribe(this, &BusSpy::OnShot);
        TheEventManager::OnChangedWeapon.Unsubscribe(this, &BusSpy::OnChanged);
        TheEventManager::OnSupportCompleted.Unsubscribe(this, &BusSpy::OnLanding);
    }
};

class ArsenalWorld : public data_test::DataWorld {
protected:
    void SetUp() override {
        DataWorld::SetUp();
        engine::Input::SetScreenSize(1920, 1080);
        engine::Time::SetTimeScale(1);
        engine::Random::InitState(1234);
        Boot();
        spy = BusSpy{};
        sounds.clear();
        spy.Attach();
    }
    void TearDown() override {
        spy.Detach();
        DataWorld::TearDown();
        engine::Time::SetTimeScale(1);
    }

    GunData* Gun(W kind) { return weapons->GetWeapon(kind); }

    // Equips exactly these guns, in bar order, then builds the scene and runs its first frame.
    void BuildScene(const std::vector<W>& equipped = {W::colt_python}) {
        weapons->LIST_EQUIPED_WEAPON.clear();
        for (W w : equipped)
            weapons->LIST_EQUIPED_WEAPON.push_back(Gun(w));
        world->BeginBuild();
        engine::GameObject* cam = world->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        gameplay = world->CreateObject("MainCode_Gameplay")->AddComponent<MainCode_Gameplay>();
        pools = world->CreateObject("Pools")->AddComponent<TheObjectPoolingManager>();
        content::AddArsenalPools(*pools);
        arsenal = content::BuildArsenal(*world);
        world->EndBuild();
        Step();
        ASSERT_EQ(gameplay->eGameStatus, MainCode_Gameplay::GAME_STATUS::playing);
        // The weapon bar puts the first gun in hand 0.2 s after the start; let that pass before the test acts.
        StepSeconds(0.25f);
    }

    // Puts a gun in hand and lets it wake and load its first magazine.
    HandOfWeapon* Hold(W kind) {
        arsenal.soldier->WEAPON_MANAGER.ChooseWeapon(kind);
        Step();
        return arsenal.soldier->WEAPON_MANAGER.CURRENT_WEAPON;
    }

    Vector2 Screen(Vector2 worldPos) const {
        const engine::Vector3 s = camera->WorldToScreenPoint({worldPos.x, worldPos.y, 0});
        return {s.x, s.y};
    }
    void Press(Vector2 worldPos) { input->Press(Screen(worldPos)); }
    void MoveTo(Vector2 worldPos) { input->Move(Screen(worldPos)); }
    void Release() { input->Release(); }

    // Steps frames until `done` holds or `maxFrames` pass; the number of frames stepped.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        int n = 0;
        while (!done() && n < maxFrames) {
            Step();
            ++n;
        }
        return n;
    }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s == sound;
        return n;
    }

    engine::Camera* camera = nullptr;
    MainCode_Gameplay* gameplay = nullptr;
    TheObjectPoolingManager* pools = nullptr;
    content::Arsenal arsenal;
    BusSpy spy;
    std::vector<std::string>& sounds = services.sounds;
};

}  // namespace arsenal_test
