#include "game/services/TheTutorialManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/services/StepTutorial.hpp"
#include "game/services/TheUiManager.hpp"

namespace {

constexpr const char* kStepTimer = "step";

// Rides on the scene camera the tutorial canvas follows: the camera goes with its scene, and the canvas (which
// lives on) must not be placed, drawn or hit-tested through it afterwards.
class TutorialCameraLink : public engine::Component {
public:
    void OnDisable() override {
        TheTutorialManager* m = TheTutorialManager::Instance();
        if (!m || !m->m_Canvas) return;
        if (m->m_Canvas->worldCamera == gameObject().GetComponent<engine::Camera>()) {
            m->m_Canvas->worldCamera = nullptr;
            m->m_Canvas->renderMode = engine::Canvas::RenderMode::Overlay;
        }
    }
};

}  // namespace

// ---- one tutorial -----------------------------------------------------------------------------------------

void TheTutorialManager::Tutorial::NextStep() {
    TheTutorialManager* manager = TheTutorialManager::Instance();
    ++iCurrentStepIndex;
    const int count = static_cast<int>(LIST_STEP.size());
    if (iCurrentStepIndex == count) {
        // The Part marks the tutorial of the waiting step; that is this one whenever a step of it waited. This
        // one is marked too, so a tutorial whose last step was passed over still ends.
        if (manager && manager->CURRENT_STEP_TUTORIAL)
            if (Tutorial* t = manager->GetTutorial(manager->CURRENT_STEP_TUTORIAL->eTutorial)) t->bCompleted = true;
        bCompleted = true;
        if (manager) manager->CURRENT_STEP_TUTORIAL = nullptr;
        if (objGroup) objGroup->SetActive(false);
        return;
    }
    for (int i = 0; i < count; ++i) {
        StepTutorial* step = LIST_STEP[static_cast<size_t>(i)];
        if (!step) continue;
        if (i == iCurrentStepIndex && manager)
            manager->Invoke(
                kStepTimer, [manager, step] { manager->MakeDue(step); }, step->fTimeDelay);
        else
            step->gameObject().SetActive(false);
    }
}

void TheTutorialManager::Tutorial::SetCompleted(bool completed) {
    bCompleted = completed;
    if (objGroup) objGroup->SetActive(!completed);
}

// ---- the manager ------------------------------------------------------------------------------------------

void TheTutorialManager::Awake() {
    if (!RegisterInstance(this, true)) return;
    // Steps start hidden; a tutorial shows its group until it is completed.
    for (Tutorial& t : LIST_TUTORIAL) {
        for (StepTutorial* step : t.LIST_STEP)
            if (step) step->gameObject().SetActive(false);
        t.SetCompleted(t.bCompleted);
    }
}

void TheTutorialManager::OnEnable() {
    TheEventManager::OnShowPopup.Subscribe(this, &TheTutorialManager::HandleShowPopup);
    TheEventManager::OnHidePopup.Subscribe(this, &TheTutorialManager::HandleHidePopup);
    TheEventManager::OnGetReward.Subscribe(this, &TheTutorialManager::HandleGetReward);
    TheEventManager::OnStartNewScene.Subscribe(this, &TheTutorialManager::HandeStartNewScene);
}

void TheTutorialManager::OnDisable() {
    TheEventManager::OnShowPopup.Unsubscribe(this, &TheTutorialManager::HandleShowPopup);
    TheEventManager::OnHidePopup.Unsubscribe(this, &TheTutorialManager::HandleHidePopup);
    TheEventManager::OnGetReward.Unsubscribe(this, &TheTutorialManager::HandleGetReward);
    TheEventManager::OnStartNewScene.Unsubscribe(this, &TheTutorialManager::HandeStartNewScene);
}

void TheTutorialManager::OnDestroy() {
    UnregisterInstance(this);
}

bool TheTutorialManager::IsCheckRightInput() {
    if (!CURRENT_STEP_TUTORIAL) return true;
    return CURRENT_STEP_TUTORIAL->IsRightInputPos();
}

TheTutorialManager::Tutorial* TheTutorialManager::GetTutorial(TUTORIAL tutorial) {
    for (Tutorial& t : LIST_TUTORIAL)
        if (t.eTutorial == tutorial) return &t;
    return nullptr;
}

bool TheTutorialManager::HasPendingStep() const {
    return _due || IsInvoking(kStepTimer);
}

bool TheTutorialManager::IsCompleted() const {
    return !LIST_TUTORIAL.empty() && LIST_TUTORIAL.back().bCompleted;
}

void TheTutorialManager::SetActive(engine::GameObject* object, bool active, float delay) {
    if (!object) return;
    engine::Ref<engine::GameObject> ref(object);
    Invoke(
        kStepTimer,
        [ref, active] {
            if (engine::GameObject* o = ref.get()) o->SetActive(active);
        },
        delay);
}

void TheTutorialManager::Skip() {
    if (CURRENT_STEP_TUTORIAL)
        if (Tutorial* t = GetTutorial(CURRENT_STEP_TUTORIAL->eTutorial)) t->SetCompleted(true);
    // A tutorial ended early counts as done whether its step already waited or was still to show (its delay, or
    // its target not yet on screen): its pending steps are cancelled and it could never finish otherwise.
    for (Tutorial& t : LIST_TUTORIAL)
        if (t.IsRunning()) t.SetCompleted(true);
    CancelInvoke(kStepTimer);
    _due = nullptr;
    CURRENT_STEP_TUTORIAL = nullptr;
    for (Tutorial& t : LIST_TUTORIAL)
        if (!t.bCompleted)
            for (StepTutorial* step : t.LIST_STEP)
                if (step) step->gameObject().SetActive(false);
}

void TheTutorialManager::Begin(TUTORIAL tutorial) {
    engine::Log("Tutorial").info("{} begins", TheEnumManager::ToName(tutorial));
    Skip();
    if (Tutorial* t = GetTutorial(tutorial)) t->NextStep();
}

bool TheTutorialManager::HasNoStar() {
    const ThePlayerData* record = Services().Record();
    return record && record->GetTotalStar() == 0;
}

void TheTutorialManager::HandleShowPopup(POP_UP popup) {
    const TheUiManager* ui = TheUiManager::Instance();
    const ThePlayerData* record = Services().Record();
    if (popup == POP_UP::check_in && record && record->iCurrentDay == 0) {
        Begin(TUTORIAL::check_in);
    } else if (popup == POP_UP::reward && ui && ui->CURRENT_SCENE == SCENE::Weapon && HasNoStar()) {
        Begin(TUTORIAL::weapon);
    } else if (popup == POP_UP::victory || popup == POP_UP::gameover) {
        Skip();
    }
}

void TheTutorialManager::HandleHidePopup(POP_UP popup) {
    const TheUiManager* ui = TheUiManager::Instance();
    if (popup == POP_UP::reward && ui && ui->CURRENT_SCENE == SCENE::LevelSelection && HasNoStar())
        Begin(TUTORIAL::level_selection);
}

void TheTutorialManager::HandleGetReward(TheEnumManager::REWARD reward) {
    if (reward == TheEnumManager::REWARD::unlock_gun_ar15) Begin(TUTORIAL::equip_fn90);
}

void TheTutorialManager::HandeStartNewScene() {
    _sceneShownAt = engine::Time::unscaledTime();
    const TheUiManager* ui = TheUiManager::Instance();
    if (ui && HasNoStar()) {
        if (ui->CURRENT_SCENE == SCENE::Gameplay) Begin(TUTORIAL::gameplay);
        // A new player reaches the armory with 200 gems (230 with the first check-in) against a cheapest unlock
        // of 600, so the reward popup that also starts this tutorial never shows for them there.
        if (ui->CURRENT_SCENE == SCENE::Weapon) Begin(TUTORIAL::weapon);
    }
    if (IsCompleted()) {
        engine::Log("Tutorial").info("every tutorial is done; the tutorial system goes");
        engine::Destroy(&gameObject());
    }
}

void TheTutorialManager::MakeDue(StepTutorial* step) {
    if (!step) return;
    Tutorial* t = GetTutorial(step->eTutorial);
    if (!t || t->bCompleted) return;
    if (step->gameObject().activeSelf()) step->gameObject().SetActive(false);
    if (step->ePopup && !Services().IsPopupShowing(*step->ePopup)) {
        // A step over a popup that is not up has nothing to point at: the tutorial goes on without it.
        t->NextStep();
        return;
    }
    _due = step;
    _dueFor = 0;
    WatchDueStep();
}

void TheTutorialManager::WatchDueStep() {
    StepTutorial* step = _due;
    if (!step) return;
    Tutorial* t = GetTutorial(step->eTutorial);
    if (!t || t->bCompleted) {
        _due = nullptr;
        return;
    }
    if (step->ePopup && !Services().IsPopupShowing(*step->ePopup)) {
        _due = nullptr;
        t->NextStep();
        return;
    }
    // Nothing shows over a screen still fading in from black; that wait is not the target's fault.
    const TheUiManager* ui = TheUiManager::Instance();
    if ((ui && ui->bLoadingScene) || engine::Time::unscaledTime() - _sceneShownAt < kSceneFadeIn) return;
    if (step->TargetRect()) {
        _due = nullptr;
        engine::Log("Tutorial")
            .info("{}: step {} shows", TheEnumManager::ToName(t->eTutorial), t->iCurrentStepIndex + 1);
        step->gameObject().SetActive(true);
        return;
    }
    _dueFor += engine::Time::unscaledDeltaTime();
    if (_dueFor >= kTargetPatience) {
        engine::Log("Tutorial")
            .info("{}: the target of step {} did not come on screen; the tutorial ends",
                  TheEnumManager::ToName(t->eTutorial), t->iCurrentStepIndex + 1);
        _due = nullptr;
        t->SetCompleted(true);
    }
}

void TheTutorialManager::FollowCamera() {
    if (!m_Canvas) return;
    engine::Camera* cam = engine::Camera::main();
    if (m_Canvas->worldCamera == cam) return;
    m_Canvas->worldCamera = cam;
    m_Canvas->renderMode = cam ? engine::Canvas::RenderMode::CameraSpace : engine::Canvas::RenderMode::Overlay;
    if (cam && !cam->gameObject().GetComponent<TutorialCameraLink>())
        cam->gameObject().AddComponent<TutorialCameraLink>();
}

void TheTutorialManager::Update() {
    FollowCamera();
    if (StepTutorial* step = CURRENT_STEP_TUTORIAL) {
        const engine::PointerView& touch = engine::Input::Raw();
        const bool down = touch.GetMouseButtonDown(0), up = touch.GetMouseButtonUp(0);
        if (!(down && !step->IsRightInputPos()) && up && step->IsRightInputPos())
            if (Tutorial* t = GetTutorial(step->eTutorial)) t->NextStep();
    }
    // A scene change has begun: what runs ends here, and no step of this screen may wait on the next one.
    const TheUiManager* ui = TheUiManager::Instance();
    const bool loading = ui && ui->bLoadingScene;
    if (loading && !_sawLoading) Skip();
    _sawLoading = loading;
    WatchDueStep();
}
