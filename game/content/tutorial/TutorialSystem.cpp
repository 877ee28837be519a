#include "game/content/tutorial/TutorialSystem.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/data/GunData.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/screens/ButtonLevel.hpp"
#include "game/screens/CheckIn.hpp"
#include "game/screens/MainCode_LevelSelection.hpp"
#include "game/screens/MainCode_Weapon.hpp"
#include "game/screens/TrackWeapon.hpp"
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

// Today's card of the check-in popup.
GameObject* DueCheckInCard() {
    const CheckIn* c = CheckIn::Instance();
    if (!c) return nullptr;
    for (const CheckIn::Track& t : c->LIST_TRACK)
        if (t.iDay == c->iCurrentDay && t.buGetReward) return &t.buGetReward->gameObject();
    return nullptr;
}

// The first level's button, while the map shows its board and the difficulty popup is shut.
GameObject* FirstLevelButton() {
    const MainCode_LevelSelection* map = MainCode_LevelSelection::Instance();
    if (!map || map->IsDifficuftPopupShowing()) return nullptr;
    const ButtonLevel* first = map->LevelButton(0);
    return first && first->iLevel == 0 && first->buButtonLevel ? &first->buButtonLevel->gameObject() : nullptr;
}

GameObject* DifficultyPopupButton(engine::Button* MainCode_LevelSelection::DifficuftPopup::*field) {
    MainCode_LevelSelection* map = MainCode_LevelSelection::Instance();
    if (!map || !map->IsDifficuftPopupShowing()) return nullptr;
    engine::Button* b = map->m_DifficuftPopup.*field;
    return b ? &b->gameObject() : nullptr;
}

// A row of the armory's gun list: its own button (select) or its equip button.
GameObject* GunRow(TheEnumManager::WEAPON gun, bool equip) {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    if (!armory) return nullptr;
    for (const TrackWeapon* row : armory->m_MainPanelWeapon.LIST_TRACK) {
        if (!row || !row->GUN_DATA || row->GUN_DATA->DATA().eWeapon != gun) continue;
        engine::Button* b = equip ? row->buEquip : row->buThis;
        return b ? &b->gameObject() : nullptr;
    }
    return nullptr;
}

GameObject* ArmoryStart() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    return armory && armory->buStart ? &armory->buStart->gameObject() : nullptr;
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

void BuildStep(GameObject* group, TheTutorialManager::Tutorial& tutorial, const TutorialStep& entry, int index) {
    GameObject* obj = MakeStretched(group, "Step_" + std::to_string(index + 1));
    auto* step = obj->AddComponent<StepTutorial>();
    step->eTutorial = entry.tutorial;
    step->fTimeDelay = entry.delay;
    step->findTarget = entry.target;
    step->ePopup = entry.popup;
    step->bDoneWhenTargetGoes = entry.doneWhenTargetGoes;
    step->fDimAlpha = entry.dim;

    static const char* const kDimNames[] = {"DimBelow", "DimAbove", "DimLeft", "DimRight"};
    for (int i = 0; i < 4; ++i) {
        GameObject* dim = MakeRect(obj, kDimNames[i], {0, 0}, {0, 0});
        AddImage(dim, "", Color{0.04f, 0.03f, 0.07f, entry.dim})->raycastTarget = false;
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
    step->txtBubble = MakeLabel(bubble, "txtBubble", entry.text, 38, {0, 4}, {kBubbleWidth - 60, kBubbleHeight - 40},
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

// The frame over the reward popup, whose own backdrop already dims what lies behind it.
constexpr float kRewardDim = 0.35f;

const std::vector<TutorialStep>& TutorialSteps() {
    static const std::vector<TutorialStep> steps{
        {T::check_in, 0.6f, "A gift every day! Tap today's reward.", DueCheckInCard, POP_UP::check_in},
        // Over the reward popup the frame stays light: the popup already darkens the screen, and the player should
        // read what the reward is.
        {T::check_in, 0.4f, "Take your reward!", RewardTakeButton, POP_UP::reward, false, kRewardDim},

        {T::level_selection, 0.5f, "Tap level 1 to begin your first fight.", FirstLevelButton},
        {T::level_selection, 0.4f, "Start on Easy.",
         [] { return DifficultyPopupButton(&MainCode_LevelSelection::DifficuftPopup::buEasy); }},
        {T::level_selection, 0.3f, "Ready? On to the armory!",
         [] { return DifficultyPopupButton(&MainCode_LevelSelection::DifficuftPopup::buStart); }},

        // The first gun is picked already, so tapping it would show nothing new; the shotgun, still locked, shows
        // what a gun costs and when it comes.
        {T::weapon, 0.6f, "More guns here. Tap one to see its power and price.",
         [] { return GunRow(TheEnumManager::WEAPON::shotgun, false); }},
        {T::weapon, 0.4f, "All set? Start the fight!", ArmoryStart},

        {T::gameplay, 0.8f, "Shoot the barrel to call the first wave!", [] { return FindActive("StartLevel"); },
         std::nullopt, true, 0.7f},
        {T::gameplay, 4.0f, "Out of bullets? Tap here to reload.",
         [] { return GameplayButton(&MainCode_Gameplay::buResetGun); }, std::nullopt, false, 0.6f},
        {T::gameplay, 0.5f, "Tap here for grenades, freeze and more.",
         [] { return GameplayButton(&MainCode_Gameplay::buCallSupport); }, std::nullopt, false, 0.6f},

        {T::equip_fn90, 0.3f, "Your new FN P90!", RewardTakeButton, POP_UP::reward, false, kRewardDim},
        {T::equip_fn90, 0.4f, "Equip it for your next fight.",
         [] { return GunRow(TheEnumManager::WEAPON::fn_p90, true); }},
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
        for (const TutorialStep& entry : steps)
            if (entry.tutorial == kind) BuildStep(group, tutorial, entry, index++);
    }
    return root;
}

void RegisterTutorialContent() {
    engine::World::RegisterPrefab(
        {kTutorialTemplate, [](engine::World& w) { return BuildTutorialSystem(w, TutorialSteps(), TutorialOrder()); }});
}

}  // namespace content
