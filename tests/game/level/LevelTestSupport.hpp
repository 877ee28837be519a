// The level suites' fixture: a fresh World with the real gameplay content registered, a player record the
// level reads, a stand-in popup manager (shows after a game-time delay, posts the popup events, stacks), and a
// log of sounds and music.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Random.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombieHealth.hpp"
#include "support/SpyServices.hpp"
#include "support/WorldFixture.hpp"

namespace level_testing {

// Shows popups the way the popup manager does: after the delay (game time) it posts OnShowPopup; Hide posts
// OnHidePopup after taking the popup off the stack.
class FakePopups : public engine::Component {
public:
    std::vector<TheUiManager::POP_UP> showing;
    std::vector<TheUiManager::POP_UP> requested;

    void Show(TheUiManager::POP_UP p, float delay) {
        requested.push_back(p);
        if (delay <= 0) {
            ShowNow(p);
            return;
        }
        Invoke(
            "show" + std::to_string(_next++), [this, p] { ShowNow(p); }, delay);
    }
    void Hide(TheUiManager::POP_UP p) {
        auto it = std::find(showing.begin(), showing.end(), p);
        if (it == showing.end()) return;
        showing.erase(it);
        TheEventManager::PostEvent_OnHidePopup(p);
    }

private:
    void ShowNow(TheUiManager::POP_UP p) {
        showing.push_back(p);
        TheEventManager::PostEvent_OnShowPopup(p);
    }
    int _next = 0;
};

// The services of a level test: the popups go to the stand-in above.
class LevelServices : public testing_support::SpyServices {
public:
    FakePopups* popups = nullptr;
    void ShowPopup(TheUiManager::POP_UP p) override { ShowPopupAfter(p, 0); }
    void ShowPopupAfter(TheUiManager::POP_UP p, float delay) override {
        if (popups) popups->Show(p, delay);
    }
    void HidePopup(TheUiManager::POP_UP p) override {
        if (popups) popups->Hide(p);
    }
    bool IsPopupShowing(TheUiManager::POP_UP p) override {
        return popups && std::find(popups->showing.begin(), popups->showing.end(), p) != popups->showing.end();
    }
    bool IsAnyPopupShowing() override { return popups && !popups->showing.empty(); }
};

class LevelTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Random::InitState(12345);
        engine::Time::SetTimeScale(1.0f);
        content::RegisterGameplayContent();
        services.record = &record;
        engine::GameObject* ui = world->CreateObject("FakePopups");
        engine::DontDestroyOnLoad(ui);
        popups = ui->AddComponent<FakePopups>();
        services.popups = popups;
        supports[0] = {1.6f, 150, 0};   // grenade
        supports[1] = {2.0f, 0, 4.0f};  // freeze
        supports[2] = {2.0f, 5, 5.0f};  // poison
        supports[3] = {50.0f, 400, 0};  // big bomb
    }
    void TearDown() override {
        WorldTest::TearDown();
        TheLevel::configOverride = nullptr;
        engine::Time::SetTimeScale(1.0f);
    }

    // Loads the Gameplay scene and runs its first frame (controller start, level template, pools).
    void StartScene(LevelData* config = nullptr) {
        TheLevel::configOverride = config;
        ASSERT_TRUE(world->LoadSceneNow("Gameplay"));
        Step(2);
        ASSERT_NE(TheLevel::Instance(), nullptr);
    }
    // A configuration of one ordinary kind.
    static LevelData OneKind(int waves, TheEnumManager::ZOMBIE kind = TheEnumManager::ZOMBIE::zombie_1) {
        LevelData d;
        d.iTotalWave = waves;
        d.iConfigSpecialStatus = -1;
        LevelData::Zombie z;
        z.ZOMBIE = kind;
        d.LIST_ZOMBIE_IN_LEVEL.push_back(z);
        return d;
    }
    void StrikeStartTarget() {
        TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::colt_python,
                                                     {content::kStartTargetPosition.x, content::kStartTargetPosition.y},
                                                     0.5f, 20);
    }
    // Every live zombie of the level's pools (and the boss).
    std::vector<Zombie*> Alive() const {
        std::vector<Zombie*> out;
        if (TheZombieManager* zm = TheZombieManager::Instance())
            for (auto& unit : zm->LIST_POOL_OF_ZOMBIE)
                for (Zombie* z : unit.LIST)
                    if (z->ALIVE) out.push_back(z);
        if (TheLevel* l = TheLevel::Instance(); l && l->boss() && l->boss()->ALIVE) out.push_back(l->boss());
        return out;
    }
    void KillAll() {
        for (Zombie* z : Alive())
            z->HEALTH->ReduceHp(1e9f);
    }
    MainCode_Gameplay& Controller() { return *MainCode_Gameplay::Instance(); }

    LevelServices services;
    ThePlayerData record;
    std::vector<TheEnumManager::KIND_OF_UPGRADE>& upgrades = services.equippedUpgrades;
    std::array<GameServices::SupportNumbers, 4>& supports = services.supports;
    std::vector<std::string>& sounds = services.sounds;
    std::vector<std::string>& music = services.music;
    FakePopups* popups = nullptr;
};

}  // namespace level_testing
