// The tutorial manager on a screen of two buttons: a step shows after its delay and waits for a touch that comes
// up on its target, the gate lets only that touch through (and everything with no manager), a step waits only
// while its target is on screen, a scene change ends what runs, the triggers start the tutorials they name, and
// the system goes once its last tutorial is done. Who gets a tutorial at all is the data manager's part.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/services/TutorialWorld.hpp"

namespace {

using namespace tutorial_test;

class Tutorial : public TutorialWorld {};

TEST_F(Tutorial, AStepShowsAfterItsDelayAndAdvancesOnATouchThatComesUpOnItsTarget) {
    TheTutorialManager* m = Build({StepOn(T::check_in, a, 0.5f), StepOn(T::check_in, b)});
    Tut(T::check_in).NextStep();
    StepSeconds(0.3f);
    EXPECT_FALSE(m->IsConducting());  // still in its delay
    StepSeconds(0.3f);
    ASSERT_TRUE(m->IsConducting());
    EXPECT_EQ(m->CURRENT_STEP_TUTORIAL, Tut(T::check_in).LIST_STEP[0]);

    struct Case {
        const char* what = "";
        engine::Vector2 down, up;
        bool advances = false;
    };
    const engine::Vector2 off{1700, 900}, onA = At(a);
    for (const Case& c :
         {Case{"down and up outside", off, off, false}, Case{"down outside, up on it", off, onA, true}}) {
        SCOPED_TRACE(c.what);
        const int before = Tut(T::check_in).iCurrentStepIndex;
        input->Press(c.down);
        Step(3);
        input->Move(c.up);
        Step(3);
        input->Release(c.up);
        Step(2);
        EXPECT_EQ(Tut(T::check_in).iCurrentStepIndex, before + (c.advances ? 1 : 0));
    }
    // The next step points at B; touching it ends the tutorial.
    StepSeconds(0.3f);
    ASSERT_EQ(m->CURRENT_STEP_TUTORIAL, Tut(T::check_in).LIST_STEP[1]);
    Tap(At(b));
    EXPECT_TRUE(Tut(T::check_in).bCompleted);
    EXPECT_FALSE(m->IsConducting());
    EXPECT_FALSE(Tut(T::check_in).objGroup->activeSelf());
}

// The gate of a pointer handler: while a step waits on A, B ignores a tap and A takes it; the keyboard's gate
// says a step waits; with no tutorial manager every tap acts.
TEST_F(Tutorial, WhileAStepWaitsOnlyItsTargetTakesATap) {
    TheTutorialManager* m = Build({StepOn(T::gameplay, a), StepOn(T::gameplay, b)});
    Tut(T::gameplay).NextStep();
    StepSeconds(0.3f);
    ASSERT_TRUE(Services().IsConducting());
    Tap(At(b));
    EXPECT_EQ(clicksB, 0);
    Tap(At(a));
    EXPECT_EQ(clicksA, 1);

    engine::Destroy(&m->gameObject());
    Step();
    EXPECT_FALSE(Services().IsConducting());
    EXPECT_FALSE(Services().IsTutorialUnfinished(T::weapon));
    Tap(At(b));
    Tap(At(a));
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 2);
}

// A step only waits while its target is on screen: until then every tap acts, and a target that never comes ends
// the tutorial rather than hold the player.
TEST_F(Tutorial, AStepWaitsOnlyWhileItsTargetIsOnScreen) {
    TheTutorialManager* m = Build({StepOn(T::weapon, a), StepOn(T::weapon, b)});
    a->gameObject().SetActive(false);
    Tut(T::weapon).NextStep();
    StepSeconds(0.5f);
    EXPECT_FALSE(m->IsConducting());
    EXPECT_EQ(m->DueStep(), Tut(T::weapon).LIST_STEP[0]);
    Tap(At(b));
    EXPECT_EQ(clicksB, 1);

    a->gameObject().SetActive(true);
    Step();
    EXPECT_TRUE(m->IsConducting());
    // Going away again: the step waits for it again, and the gate opens.
    a->gameObject().SetActive(false);
    Step(2);
    EXPECT_FALSE(m->IsConducting());
    EXPECT_TRUE(Services().IsTutorialUnfinished(T::weapon));
    StepSeconds(TheTutorialManager::kTargetPatience + 0.5f);
    EXPECT_TRUE(Tut(T::weapon).bCompleted);
    EXPECT_EQ(m->DueStep(), nullptr);
    EXPECT_FALSE(Services().IsTutorialUnfinished(T::weapon));
}

TEST_F(Tutorial, AStepOverAPopupThatIsNotUpIsPassedOverAndAGoneTargetCanCountAsTheTouch) {
    content::TutorialStep overReward = StepOn(T::equip_fn90, a);
    overReward.popup = POP_UP::reward;
    content::TutorialStep shoot = StepOn(T::equip_fn90, b);
    shoot.doneWhenTargetGoes = true;
    TheTutorialManager* m = Build({overReward, shoot});
    Tut(T::equip_fn90).NextStep();
    StepSeconds(0.5f);
    ASSERT_EQ(m->CURRENT_STEP_TUTORIAL, Tut(T::equip_fn90).LIST_STEP[1]);
    b->gameObject().SetActive(false);
    Step(2);
    EXPECT_TRUE(Tut(T::equip_fn90).bCompleted);
}

// A scene change ends what runs, also a step still in its delay, so nothing of one screen waits on the next; the
// tutorial counts as done.
TEST_F(Tutorial, ASceneChangeEndsWhatRunsAndCancelsPendingSteps) {
    struct Case {
        const char* what;
        float stepBeforeChange;
    };
    for (const Case& c : {Case{"waiting", 0.5f}, Case{"still in its delay", 0.05f}}) {
        SCOPED_TRACE(c.what);
        TheTutorialManager* m = Build({StepOn(T::level_selection, a, 0.2f)});
        Tut(T::level_selection).NextStep();
        StepSeconds(c.stepBeforeChange);
        ui->LoadScene(SCENE::LevelSelection);
        Step();
        EXPECT_FALSE(m->IsConducting());
        EXPECT_TRUE(Tut(T::level_selection).bCompleted);
        StepSeconds(1.5f);  // the change is done
        EXPECT_FALSE(m->IsConducting());
        EXPECT_EQ(m->DueStep(), nullptr);
        engine::Destroy(&m->gameObject());
        world->LoadSceneNow("TutorialScreen");
        Step();
    }
}

// Which event starts which tutorial; the victory and game-over popups only end what runs (below).
TEST_F(Tutorial, TheTriggersStartTheTutorialsTheyName) {
    struct Case {
        const char* what;
        SCENE scene;
        int stars;
        int checkInDay;
        std::function<void()> post;
        T started;  // none: nothing starts
    };
    using E = TheEventManager;
    const std::vector<Case> cases{
        {"check-in popup, first check-in", SCENE::LevelSelection, 0, 0,
         [] { E::PostEvent_OnShowPopup(POP_UP::check_in); }, T::check_in},
        {"check-in popup, a later day", SCENE::LevelSelection, 0, 3, [] { E::PostEvent_OnShowPopup(POP_UP::check_in); },
         T::none},
        {"reward hidden on the map", SCENE::LevelSelection, 0, 0, [] { E::PostEvent_OnHidePopup(POP_UP::reward); },
         T::level_selection},
        {"reward hidden on the map, a player with stars", SCENE::LevelSelection, 3, 0,
         [] { E::PostEvent_OnHidePopup(POP_UP::reward); }, T::none},
        {"reward shown in the armory", SCENE::Weapon, 0, 0, [] { E::PostEvent_OnShowPopup(POP_UP::reward); },
         T::weapon},
        {"the armory begins", SCENE::Weapon, 0, 0, [] { E::PostEvent_OnStartNewScene(); }, T::weapon},
        {"a level begins", SCENE::Gameplay, 0, 0, [] { E::PostEvent_OnStartNewScene(); }, T::gameplay},
        {"a level begins, a player with stars", SCENE::Gameplay, 1, 0, [] { E::PostEvent_OnStartNewScene(); }, T::none},
        {"the map begins", SCENE::LevelSelection, 0, 0, [] { E::PostEvent_OnStartNewScene(); }, T::none},
        {"the FN P90 unlocked", SCENE::Weapon, 2, 0,
         [] { E::PostEvent_OnGetReward(TheEnumManager::REWARD::unlock_gun_ar15); }, T::equip_fn90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<content::TutorialStep> steps;
        for (T t : content::TutorialOrder())
            steps.push_back(StepOn(t, a));
        TheTutorialManager* m = Build(steps);
        record().iCurrentDay = c.checkInDay;
        record().LIST_STAR.assign(static_cast<size_t>(c.stars), 1);
        ui->CURRENT_SCENE = c.scene;
        c.post();
        for (T t : content::TutorialOrder())
            EXPECT_EQ(Tut(t).iCurrentStepIndex, t == c.started ? 0 : -1) << TheEnumManager::ToName(t);
        engine::Destroy(&m->gameObject());
        Step();
    }
}

// A trigger, a victory or a game over first ends what runs: the tutorial of the waiting step is done.
TEST_F(Tutorial, ATriggerVictoryOrGameOverEndsWhatRuns) {
    struct Case {
        const char* what;
        std::function<void()> post;
    };
    using E = TheEventManager;
    for (const Case& c :
         {Case{"victory", [] { E::PostEvent_OnShowPopup(POP_UP::victory); }},
          Case{"game over", [] { E::PostEvent_OnShowPopup(POP_UP::gameover); }},
          Case{"the FN P90 unlocked", [] { E::PostEvent_OnGetReward(TheEnumManager::REWARD::unlock_gun_ar15); }}}) {
        SCOPED_TRACE(c.what);
        TheTutorialManager* m = Build({StepOn(T::gameplay, a), StepOn(T::gameplay, b)});
        Tut(T::gameplay).NextStep();
        StepSeconds(0.3f);
        ASSERT_TRUE(m->IsConducting());
        c.post();
        EXPECT_TRUE(Tut(T::gameplay).bCompleted);
        EXPECT_FALSE(m->IsConducting());
        StepSeconds(0.5f);
        EXPECT_FALSE(m->IsConducting());
        engine::Destroy(&m->gameObject());
        Step();
    }
}

TEST_F(Tutorial, TheSystemGoesAtASceneStartOnceItsLastTutorialIsDone) {
    TheTutorialManager* m = Build({StepOn(T::equip_fn90, a)});
    record().LIST_STAR.assign(1, 3);
    TheEventManager::PostEvent_OnStartNewScene();
    Step();
    ASSERT_EQ(TheTutorialManager::Instance(), m);
    Tut(T::equip_fn90).NextStep();
    StepSeconds(0.3f);
    EXPECT_FALSE(m->IsConducting());  // nothing shows while the new scene still fades in from black
    StepSeconds(TheTutorialManager::kSceneFadeIn);
    ASSERT_TRUE(m->IsConducting());
    Tap(At(a));
    ASSERT_TRUE(Tut(T::equip_fn90).bCompleted);
    EXPECT_EQ(TheTutorialManager::Instance(), m);  // only at a scene start
    TheEventManager::PostEvent_OnStartNewScene();
    Step();
    EXPECT_EQ(TheTutorialManager::Instance(), nullptr);
    EXPECT_TRUE(Services().IsCheckRightInput());
}

TEST_F(Tutorial, TheGameOrdersItsTutorialsCheckInMapArmoryLevelP90) {
    EXPECT_EQ(content::TutorialOrder(),
              (std::vector<T>{T::check_in, T::level_selection, T::weapon, T::gameplay, T::equip_fn90}));
}

}  // namespace
