// The guided tutorials of a new player: the daily check-in, the level map, the armory, the first level and
// equipping the FN P90. Each tutorial is a group of steps; a step shows after its delay and waits until the
// player touches its target (a button of a screen or a thing on the field), then the next step shows. While a
// step waits, the game's pointer handlers ask IsCheckRightInput() through the game services and ignore every
// touch but the expected one; keyboard shortcuts ask IsConducting().
//
// The system exists only for a player who has no star when the game starts (the data manager creates it from its
// template), survives scene changes, and destroys itself at a scene start once its last tutorial is done.
// Completion lives in memory for the run.
//
// Beyond the rules the tutorials start by, three things keep a player from being stuck:
//   - a scene change that begins ends whatever runs (Skip) and cancels every pending step, so a step of the map
//     never waits inside the armory;
//   - a step only waits while its target is on screen: until then it is pending, and a step whose target does
//     not come within kTargetPatience seconds ends its tutorial;
//   - a tutorial that starts over a popup begins with that popup's button (the steps say which popup they need;
//     a step whose popup is not up when it comes due is passed over).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"
#include "game/core/SceneKinds.hpp"
#include "game/core/TheEnumManager.hpp"
#include "game/core/TutorialKinds.hpp"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

class StepTutorial;

class TheTutorialManager : public engine::Component, public engine::Singleton<TheTutorialManager> {
public:
    using TUTORIAL = tutorial_kinds::TUTORIAL;
    using POP_UP = scene_kinds::POP_UP;
    using SCENE = scene_kinds::SCENE;

    class Tutorial {
    public:
        TUTORIAL eTutorial = TUTORIAL::none;
        engine::GameObject* objGroup = nullptr;
        bool bCompleted = false;
        std::vector<StepTutorial*> LIST_STEP;
        int iCurrentStepIndex = -1;

        void NextStep();
        void SetCompleted(bool completed);
        // Started and not completed: a step shows, waits for its delay, or waits for its target.
        bool IsRunning() const { return !bCompleted && iCurrentStepIndex >= 0; }
    };

    // Seconds of real time a due step waits for its target to come on screen before its tutorial ends.
    static constexpr float kTargetPatience = 5;
    // Seconds of real time a new scene takes to fade in from black: no step shows before it is in full view.
    static constexpr float kSceneFadeIn = 1;

    StepTutorial* CURRENT_STEP_TUTORIAL = nullptr;
    std::vector<Tutorial> LIST_TUTORIAL;
    // Our own: the canvas the steps draw on, above the popups; it follows the main camera of each scene.
    engine::Canvas* m_Canvas = nullptr;

    bool IsCheckRightInput();
    Tutorial* GetTutorial(TUTORIAL tutorial);
    void Skip();
    bool IsConducting() const { return CURRENT_STEP_TUTORIAL != nullptr; }
    bool IsCompleted() const;
    void SetActive(engine::GameObject* object, bool active, float delay);

    void HandleShowPopup(POP_UP popup);
    void HandleHidePopup(POP_UP popup);
    void HandleGetReward(TheEnumManager::REWARD reward);
    void HandeStartNewScene();

    // Our own: the step of a tutorial that is due (its delay passed) and waits for its target to come on screen;
    // none while a step shows or none is due.
    StepTutorial* DueStep() const { return _due; }
    // Our own: a step is still to show, in its delay or waiting for its target.
    bool HasPendingStep() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    friend class StepTutorial;
    void Begin(TUTORIAL tutorial);
    void MakeDue(StepTutorial* step);
    void FollowCamera();
    void WatchDueStep();
    static bool HasNoStar();

    StepTutorial* _due = nullptr;
    float _dueFor = 0;
    double _sceneShownAt = -1000;  // real time the last scene began to fade in
    bool _sawLoading = false;
};
