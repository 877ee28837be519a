#include "game/content/tutorial/TutorialSystem.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/screens/VictoryReward.hpp"
#include "game/services/StepTutorial.hpp"
#include "game/services/TheTutorialManager.hpp"

using engine::Color;
using engine::GameObject;
using T = tutorial_kinds::TUTORIAL;
using POP_UP = scene_kinds::POP_UP;

namespace content {

namespace {

// Above the popup canvas (200), so a step can point at a popup's button.
constexpr int kCanvasOrder = 300;
// In front of everything on the field, so the hit test under a touch finds the step's collider first.
constexpr float kCanvasDepth = -7;
constexpr float kBubbleWidth = 520, kBubbleHeight = 150;

GameObject* RewardTakeButton() {
    VictoryReward* reward = VictoryReward::Instance();
    return reward ? reward->buReceive : nullptr;
}

GameObject* GameplayButton(GameObject* MainCode_Gameplay::*field) {
    MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    return g ? g->*field : nullptr;
}

GameObject* FindActiveUnder(engine::Transform& t, const char* name) {
    GameObject& go = t.gameObject();
    if (go.destroyed() || !go.activeSelf()) return nullptr;
    if (go.name() == name) return &go;
    for (engine::Transform* c : t.children())
        if (GameObject* hit = FindActiveUnder(*c, name)) return hit;
    return nullptr;
}

void BuildStep(GameObject* group, TheTutorialManager::Tutorial& tutorial, const TutorialStep& spec, int index) {
    GameObject* obj = MakeStretched(group, "Step_" + std::to_string(index + 1));
    auto* step = obj->AddComponent<StepTutorial>();
    step->eTutorial = spec.tutorial;
    step->fTimeDelay = spec.delay;
    step->findTarget = spec.target;
    step->ePopup = spec.popup;
    step->bDoneWhenTargetGoes = spec.doneWhenTargetGoes;
    step->fDimAlpha = spec.dim;

    static const char* const kDimNames[] = {"DimBelow", "DimAbove", "DimLeft", "DimRight"};
    for (int i = 0; i < 4; ++i) {
        GameObject* dim = MakeRect(obj, kDimNames[i], {0, 0}, {0, 0});
        AddImage(dim, "", Color{0.04f, 0.03f, 0.07f, spec.dim})->raycastTarget = false;
        step->objDim[i] = dim;
    }
    GameObject* hole = MakeRect(obj, "DimCorners", {0, 0}, {0, 0});
    AddSliced(hole, "sprites/ui/tutorial/hole", 30, 30, 30, 30)->raycastTarget = false;
    step->objHole = hole;

    // The "isTutorial" collider over the target. It lies on the canvas, so its size is in canvas units and the
    // canvas's scale turns it into world units; its depth puts it in front of the field.
    GameObject* hit = MakeRect(obj, "Target", {0, 0}, {0, 0});
    hit->SetTag(StepTutorial::kTag);
    step->colTarget = hit->AddComponent<engine::BoxCollider2D>();
    step->colTarget->isTrigger = true;

    GameObject* ring = MakeRect(obj, "Ring", {0, 0}, {160, 160});
    AddImage(ring, "sprites/ui/tutorial/highlight")->raycastTarget = false;
    step->objRing = ring;

    // The hand's rect is pivoted at its fingertip (22, 8 of its 100 x 170 picture).
    GameObject* hand = MakeRect(obj, "Hand", {0, 0}, {100, 170});
    engine::RectOf(*hand).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.22f, 1 - 8.0f / 170}, {0, 0}, {100, 170});
    AddImage(hand, "sprites/ui/tutorial/hand")->raycastTarget = false;
    step->objHand = hand;

    GameObject* bubble = MakeRect(obj, "Bubble", {0, 0}, {kBubbleWidth, kBubbleHeight});
    AddSliced(bubble, "sprites/ui/tutorial/bubble", 44, 44, 44, 44)->raycastTarget = false;
    step->txtBubble = MakeLabel(bubble, "txtBubble", spec.text, 38, {0, 4}, {kBubbleWidth - 60, kBubbleHeight - 40},
                                Color::FromHex("#2a2633"), engine::TextAnchor::MiddleCenter, false);
    step->txtBubble->wrap = true;
    step->objBubble = bubble;

    tutorial.LIST_STEP.push_back(step);
}

}  // namespace

GameObject* FindActive(const char* name) {
    for (engine::Transform* root : engine::World::Current().RootTransforms())
        if (GameObject* hit = FindActiveUnder(*root, name)) return hit;
    return nullptr;
}

const std::vector<T>& TutorialOrder() {
    static const std::vector<T> order{T::check_in, T::level_selection, T::weapon, T::gameplay, T::equip_fn90};
    return order;
}

const std::vector<TutorialStep>& TutorialSteps() {
    static const std::vector<TutorialStep> steps{
        {T::check_in, 0.3f, "Take your reward!", RewardTakeButton, POP_UP::reward},

        {T::gameplay, 0.8f, "Shoot the barrel to call the first wave!", [] { return FindActive("StartLevel"); },
         std::nullopt, true, 0.7f},
        {T::gameplay, 4.0f, "Out of bullets? Tap here to reload.",
         [] { return GameplayButton(&MainCode_Gameplay::buResetGun); }, std::nullopt, false, 0.6f},
        {T::gameplay, 0.5f, "Tap here for grenades, freeze and more.",
         [] { return GameplayButton(&MainCode_Gameplay::buCallSupport); }, std::nullopt, false, 0.6f},

        {T::equip_fn90, 0.3f, "Your new FN P90!", RewardTakeButton, POP_UP::reward},
    };
    return steps;
}

GameObject* BuildTutorialSystem(engine::World& world, const std::vector<TutorialStep>& steps,
                                const std::vector<T>& order) {
    GameObject* root = world.CreateObject(kTutorialTemplate);
    auto* manager = root->AddComponent<TheTutorialManager>();

    engine::Canvas* canvas = engine::CreateCanvas(world, "TutorialCanvas", kCanvasOrder);
    canvas->transform().SetParent(&root->transform(), false);
    canvas->transform().SetLocalPosition({0, 0, kCanvasDepth});
    manager->m_Canvas = canvas;

    for (T kind : order) {
        GameObject* group =
            MakeStretched(&canvas->gameObject(), std::string("Tutorial_") + std::string(TheEnumManager::ToName(kind)));
        TheTutorialManager::Tutorial& tutorial = manager->LIST_TUTORIAL.emplace_back();
        tutorial.eTutorial = kind;
        tutorial.objGroup = group;
        int index = 0;
        for (const TutorialStep& spec : steps)
            if (spec.tutorial == kind) BuildStep(group, tutorial, spec, index++);
    }
    return root;
}

void RegisterTutorialContent() {
    engine::World::RegisterPrefab(
        {kTutorialTemplate, [](engine::World& w) { return BuildTutorialSystem(w, TutorialSteps(), TutorialOrder()); }});
}

}  // namespace content
