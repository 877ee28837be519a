// Every gated handler of the game, with the real screens: while a tutorial step waits, a tap on the handler's
// button does nothing unless the step's target is that button; with no tutorial manager every tap acts. The
// keyboard shortcuts of a level are silent while a step waits. Then the first level's own tutorial, from the
// game's content: it shows on a new player's first level, and the victory popup ends it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/RewardData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/screens/VictoryReward.hpp"
#include "game/services/TutorialWorld.hpp"

namespace {

using namespace tutorial_test;

struct ReloadSpy {
    int count = 0;
    void On() { ++count; }
    ReloadSpy() { TheEventManager::OnResetMagazinBullet.Subscribe(this, &ReloadSpy::On); }
    ~ReloadSpy() { TheEventManager::OnResetMagazinBullet.Unsubscribe(this, &ReloadSpy::On); }
};

class TutorialGates : public TutorialWorld {
protected:
    void SetUp() override {
        // Before the persistent managers are built (the level's popups fill their roots on the popup canvas), and
        // again after the fixture's stand-in scenes, so the level is the real one.
        content::RegisterGameplayContent();
        TutorialWorld::SetUp();
        content::RegisterGameplayContent();
        // As a headless run has: pictures have their sizes (the barrel's covers the spot to touch).
        graphics = std::make_unique<engine::Graphics>(std::make_unique<engine::NullRenderBackend>());
        graphics->Install(*world);
        content::RegisterTutorialContent();
        record().iCurrentLevel = 0;
        record().CURRENT_DIFFICUFT = TheEnumManager::DIFFICUFT::easy;
    }
    void TearDown() override {
        TutorialWorld::TearDown();  // the World first: its renderers go before the Graphics
        graphics.reset();
    }
    void OpenLevel() {
        ui->LoadScene(SCENE::Gameplay);
        for (int i = 0; i < 120 && (ui->bLoadingScene || !MainCode_Gameplay::Instance()); ++i)
            Step();
        StepSeconds(0.5f);
        ASSERT_NE(MainCode_Gameplay::Instance(), nullptr);
    }
    // No level, no target: the step then waits on nothing and the test's checks on it fail.
    static engine::GameObject* Hud(engine::GameObject* MainCode_Gameplay::*field) {
        MainCode_Gameplay* level = MainCode_Gameplay::Instance();
        return level ? level->*field : nullptr;
    }
    // A tutorial of one step on this object, waiting.
    TheTutorialManager* WaitOn(std::function<engine::GameObject*()> target) {
        TheTutorialManager* m = Build({{T::gameplay, 0.1f, "Here.", std::move(target)}});
        Tut(T::gameplay).NextStep();
        StepSeconds(0.3f);
        EXPECT_TRUE(m->IsConducting());
        return m;
    }
    void TapObject(engine::GameObject* obj) { Tap(testing_support::ScreenCentre(*obj)); }

    std::unique_ptr<engine::Graphics> graphics;
};

struct Gate {
    const char* what;
    std::function<engine::GameObject*()> button;
    std::function<engine::GameObject*()> decoy;  // another button the step may wait on
    std::function<int()> acted;                  // grows when the handler acts
    std::function<void()> reset;                 // undoes what it did
};

TEST_F(TutorialGates, EveryGatedHandlerOfALevelIgnoresATapOffTheTargetAndActsOnIt) {
    record().LIST_STAR.assign(1, 3);  // no tutorial of the game's own in the way
    OpenLevel();
    ReloadSpy reloads;
    using G = MainCode_Gameplay;
    int pauses = 0;
    const std::vector<Gate> gates{
        {"pause", [] { return Hud(&G::buPause); }, [] { return Hud(&G::buResetGun); },
         [&] { return pauses + (ui->isShowing(POP_UP::pause) ? 1 : 0); },
         [&] {
             if (ui->isShowing(POP_UP::pause)) ++pauses, ui->HidePopup(POP_UP::pause);
         }},
        {"reload", [] { return Hud(&G::buResetGun); }, [] { return Hud(&G::buPause); }, [&] { return reloads.count; },
         [] {}},
        {"support panel", [] { return Hud(&G::buCallSupport); }, [] { return Hud(&G::buPause); },
         [] { return G::Instance()->PANEL_SUPPORT->activeSelf() ? 1 : 0; },
         [] { G::Instance()->SetButtonUI(G::Instance()->buCallSupport); }},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.what);
        struct Try {
            const char* where;
            bool manager, onTarget, acts;
        };
        for (const Try& t : {Try{"off the target", true, false, false}, Try{"on the target", true, true, true},
                             Try{"no tutorial manager", false, false, true}}) {
            SCOPED_TRACE(t.where);
            TheTutorialManager* m = t.manager ? WaitOn(t.onTarget ? g.button : g.decoy) : nullptr;
            const int before = g.acted();
            TapObject(g.button());
            EXPECT_EQ(g.acted(), before + (t.acts ? 1 : 0));
            g.reset();
            Step(2);
            if (m) engine::Destroy(&m->gameObject());
            Step();
        }
    }
}

TEST_F(TutorialGates, TheRewardPopupsTakeButtonIsGated) {
    RewardData* reward = TheDataManager::Instance()->GetReward(TheEnumManager::REWARD::check_in_d1_gem);
    ASSERT_NE(reward, nullptr);
    struct Try {
        const char* where;
        bool manager, onTarget, takes;
    };
    for (const Try& t : {Try{"off the target", true, false, false}, Try{"on the target", true, true, true},
                         Try{"no tutorial manager", false, false, true}}) {
        SCOPED_TRACE(t.where);
        Services().ShowReward(*reward);
        Step();
        const int gems = record().iGem;
        TheTutorialManager* m = nullptr;
        if (t.manager)
            m = WaitOn([&t, this]() -> engine::GameObject* {
                return t.onTarget ? VictoryReward::Instance()->buReceive : &a->gameObject();
            });
        TapObject(VictoryReward::Instance()->buReceive);
        EXPECT_EQ(ui->isShowing(POP_UP::reward), !t.takes);
        EXPECT_EQ(record().iGem, gems + (t.takes ? reward->iValue : 0));
        ui->HidePopup(POP_UP::reward);
        if (m) engine::Destroy(&m->gameObject());
        Step();
    }
}

TEST_F(TutorialGates, TheKeysOfALevelAreSilentWhileAStepWaits) {
    record().LIST_STAR.assign(1, 3);
    OpenLevel();
    ReloadSpy reloads;
    TheTutorialManager* m = WaitOn([] { return Hud(&MainCode_Gameplay::buPause); });
    for (engine::Key key : {engine::Key::R, engine::Key::Tab, engine::Key::Escape}) {
        input->KeyTap(key);
        Step(2);
    }
    EXPECT_EQ(reloads.count, 0);
    EXPECT_FALSE(MainCode_Gameplay::Instance()->PANEL_SUPPORT->activeSelf());
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    engine::Destroy(&m->gameObject());
    Step();
    input->KeyTap(engine::Key::R);
    Step(2);
    EXPECT_EQ(reloads.count, 1);
}

// The game's own first-level tutorial: a new player's first level opens on "shoot the barrel", and showing the
// victory popup ends the tutorial.
TEST_F(TutorialGates, ANewPlayersFirstLevelShowsItsTutorialAndVictoryEndsIt) {
    world->Instantiate(*engine::World::FindPrefab(content::kTutorialTemplate), {0, 0, -2});
    Step();
    OpenLevel();
    TheTutorialManager* m = TheTutorialManager::Instance();
    ASSERT_NE(m, nullptr);
    StepSeconds(1);
    ASSERT_TRUE(m->IsConducting());
    EXPECT_EQ(m->CURRENT_STEP_TUTORIAL, Tut(T::gameplay).LIST_STEP[0]);
    EXPECT_EQ(m->CURRENT_STEP_TUTORIAL->txtBubble->text, "Shoot the barrel to call the first wave!");
    ui->ShowPopup(POP_UP::victory);
    Step();
    EXPECT_TRUE(Tut(T::gameplay).bCompleted);
    EXPECT_FALSE(m->IsConducting());
    EXPECT_TRUE(Services().IsCheckRightInput());
}

}  // namespace
