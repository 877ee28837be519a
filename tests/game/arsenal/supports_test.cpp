// The supports: spending a count, the aiming mode, the throw and its timing, the landing, the big bomb.
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/arsenal/ArsenalWorld.hpp"
#include "game/arsenal/ButtonChooseWeapon.hpp"
#include "game/arsenal/ItemOfSupport.hpp"
#include "game/data/SupportData.hpp"

namespace arsenal_test {
namespace {

using S = TheEnumManager::SUPPORT;
using IT = MainCode_Gameplay::INPUT_TYPE;

class SupportTest : public ArsenalWorld {
protected:
    SupportData& Data(S s) { return *weapons->GetSupport(s); }
    TheSupportManager::SupportUI::Unit& Unit(S s) { return *arsenal.supports->SUPPORT_UI.GetSupportUI(s); }
};

TEST_F(SupportTest, AButtonSpendsOneAndGreysOutWithTheLast) {
    Data(S::grenade).m_data->iCurrentValue = 1;
    Data(S::freeze).m_data->iCurrentValue = 0;
    BuildScene();
    EXPECT_EQ(Unit(S::grenade).txtValue, "1");
    EXPECT_EQ(Unit(S::grenade).colorOfButton, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Unit(S::freeze).colorOfButton, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    arsenal.supports->UseSupport_Freeze();  // none left: nothing happens
    EXPECT_EQ(gameplay->eInputType, IT::shooting);
    arsenal.supports->UseSupport_Grenade();
    EXPECT_EQ(Data(S::grenade).m_data->iCurrentValue, 0);
    EXPECT_EQ(Unit(S::grenade).txtValue, "0");
    EXPECT_EQ(Unit(S::grenade).colorOfButton, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(gameplay->eInputType, IT::using_support);
    EXPECT_EQ(arsenal.supports->eCurrentSupport, S::grenade);
}

TEST_F(SupportTest, WhileAimingTheGunHoldsFireAndTheReleaseThrows) {
    Data(S::grenade).m_data->iCurrentValue = 2;
    BuildScene();
    Hold(W::colt_python);
    arsenal.supports->UseSupport_Grenade();
    Press({2, -1});
    Step(10);
    EXPECT_TRUE(spy.shots.empty());
    EXPECT_EQ(Vector2(arsenal.supports->m_tranOfPointOfSupport->position()), Vector2(2, -1));
    MoveTo({3, -2});
    Step();
    Release();
    Step();
    EXPECT_EQ(gameplay->eInputType, IT::shooting);
    EXPECT_TRUE(arsenal.supports->bSupporting);
    EXPECT_FLOAT_EQ(arsenal.supports->m_tranOfPointOfSupport->localScale().x, 1.7f);
    EXPECT_EQ(Count("sfx_throw"), 1);
    // The throwing arm shows and the gun hides for 0.2 s.
    EXPECT_TRUE(arsenal.soldier->objHandToThrow->activeSelf());
    EXPECT_FALSE(arsenal.soldier->WEAPON_MANAGER.CURRENT_WEAPON->gameObject().activeSelf());
    // A press during the throw routine does not fire; about 0.1 s after the release it does.
    Press({4, 0});
    const int frames = StepUntil([&] { return !spy.shots.empty(); }, 60);
    EXPECT_NEAR(frames / 60.0f, 0.2f, 0.05f);  // the gun comes back after the throw's 0.2 s
    EXPECT_FALSE(arsenal.supports->bSupporting);
    EXPECT_EQ(arsenal.supports->m_tranOfPointOfSupport->position(), TheObjectPoolingManager::kPoolPosition);
    Release();
    StepUntil([&] { return !spy.landings.empty(); }, 120);
    ASSERT_EQ(spy.landings.size(), 1u);
    EXPECT_EQ(spy.landings[0].first, S::grenade);
    // The landing point is the arc at its final time, which may pass 1 by one frame's step.
    EXPECT_LT(Vector2::Distance(spy.landings[0].second, {3, -2}), 0.3f);
}

TEST_F(SupportTest, AThrowPlaysTheThrowingClipThenTheFigureGoesBackToWhatItWasDoing) {
    world->hooks().animate = [] { engine::Animator::UpdateAll(engine::Time::deltaTime()); };
    Data(S::grenade).m_data->iCurrentValue = 4;
    BuildScene();
    Soldier& soldier = *arsenal.soldier;
    engine::Animator& animator = *soldier.m_Animator;
    const engine::AnimClip* clip = animator.animations()->Find(soldier.aniThrow);
    ASSERT_NE(clip, nullptr);
    ASSERT_FALSE(clip->loop);
    engine::Transform* arm = &soldier.objHandToThrow->transform();
    struct Case {
        const char* doing;
        std::function<void()> before;  // what the figure is doing when the throw starts
        std::string back;              // the state it returns to
    };
    const Case cases[] = {
        {"standing", [&] { soldier.PlayAnimator(TheEnumManager::SOLDIER_STATUS::idie); }, soldier.aniIdie},
        {"walking", [&] { soldier.PlayAnimator(TheEnumManager::SOLDIER_STATUS::walk); }, soldier.aniMove},
        // A shot fired during the throw waits for its end instead of cutting it short.
        {"shot during the throw", [] {}, soldier.aniShake},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doing);
        c.before();
        Step(3);
        arsenal.supports->UseSupport_Grenade();
        input->Tap(Screen({3, -1}));
        Step();
        EXPECT_TRUE(animator.IsInState(soldier.aniThrow));
        EXPECT_EQ(animator.GetInteger("AnimationState"), Soldier::THROW);
        const float armAtStart = arm->localRotation();
        if (std::string(c.doing) == "shot during the throw")
            soldier.PlayAnimator(TheEnumManager::SOLDIER_STATUS::shooting);
        StepSeconds(0.12f);
        // The arm has swung forward, and the hand let the item go when it left for its arc.
        EXPECT_TRUE(animator.IsInState(soldier.aniThrow));
        EXPECT_LT(arm->localRotation(), armAtStart - 45);
        EXPECT_FALSE(soldier.sprSpriteOfItemsSupport->enabled());
        StepSeconds(clip->length);
        EXPECT_FALSE(soldier.IsThrowing());
        EXPECT_TRUE(animator.IsInState(c.back)) << animator.currentState();
        StepSeconds(0.5f);
    }
    // The next throw shows the item in the hand again.
    arsenal.supports->UseSupport_Grenade();
    input->Tap(Screen({3, -1}));
    Step(2);
    EXPECT_TRUE(soldier.sprSpriteOfItemsSupport->enabled());
}

TEST_F(SupportTest, AReleaseDuringAThrowSpendsTheItemWithoutThrowing) {
    Data(S::poison).m_data->iCurrentValue = 2;
    BuildScene();
    arsenal.supports->UseSupport_Poison();
    input->Tap(Screen({2, 0}));
    Step();
    ASSERT_TRUE(arsenal.supports->bSupporting);
    arsenal.supports->UseSupport_Poison();  // the second one, picked while the first is in the air
    input->Tap(Screen({5, 0}));
    Step();
    EXPECT_EQ(Data(S::poison).m_data->iCurrentValue, 0);
    StepUntil([&] { return spy.landings.size() >= 2; }, 180);
    ASSERT_EQ(spy.landings.size(), 1u);
    EXPECT_LT(Vector2::Distance(spy.landings[0].second, {2, 0}), 0.3f);
}

TEST_F(SupportTest, TheBigBombFallsStraightOntoItsTarget) {
    Data(S::big_bomb).m_data->iCurrentValue = 1;
    BuildScene();
    arsenal.supports->UseSupport_Bigbomb();
    input->Tap(Screen({4.2f, -3}));
    Step(4);
    EXPECT_EQ(Count("sfx_throw_big_bomb"), 1);
    engine::GameObject* bomb = nullptr;
    for (auto& slot : pools->GetObjectPooling(TheEnumManager::POOLING_OBJECT::support_bigbom)->LIST_POOL)
        if (slot && slot->activeSelf()) bomb = slot.get();
    ASSERT_NE(bomb, nullptr);
    float lastY = 100;
    while (bomb->activeSelf()) {
        EXPECT_NEAR(bomb->transform().position().x, 4.2f, 1e-4f);
        lastY = bomb->transform().position().y;
        Step();
    }
    EXPECT_LT(lastY, 8.0f);
    ASSERT_EQ(spy.landings.size(), 1u);
    EXPECT_NEAR(spy.landings[0].second.x, 4.2f, 1e-4f);
}

}  // namespace
}  // namespace arsenal_test

namespace arsenal_test {
namespace {

// A press that begins on a HUD button belongs to the UI: it never fires the gun, and it is not the release
// that picks a support's target.
class HudOwnershipTest : public SupportTest {
protected:
    Vector2 ScreenOf(engine::GameObject* widget) {
        engine::Canvas* canvas = widget->GetComponentInParent<engine::Canvas>();
        canvas->UpdatePlacement();
        const engine::Vector3 local = widget->transform().position() - canvas->gameObject().transform().position();
        return canvas->CanvasToScreen({local.x * 100, local.y * 100});
    }
};

TEST_F(HudOwnershipTest, TappingASupportButtonNeitherFiresNorPicksTheTarget) {
    Data(S::grenade).m_data->iCurrentValue = 3;
    BuildScene();
    Hold(W::colt_python);
    gameplay->SetButtonUI(arsenal.hud.toggle);  // show the support panel
    ASSERT_TRUE(arsenal.hud.supportPanel->activeSelf());
    EXPECT_EQ(gameplay->txtCallSupport, "2/2");
    engine::GameObject* grenade = Unit(S::grenade).buUse;
    input->Press(ScreenOf(grenade));
    Step(3);
    input->Release(ScreenOf(grenade));
    Step();
    // The click spent one and started aiming; nothing was fired or thrown.
    EXPECT_EQ(Data(S::grenade).m_data->iCurrentValue, 2);
    EXPECT_EQ(gameplay->eInputType, IT::using_support);
    EXPECT_FALSE(arsenal.supports->bSupporting);
    EXPECT_TRUE(spy.shots.empty());
    // The next press on the field is the target.
    input->Tap(Screen({3, 0}));
    Step();
    EXPECT_TRUE(arsenal.supports->bSupporting);
    EXPECT_TRUE(spy.shots.empty());
}

TEST_F(HudOwnershipTest, TheWeaponBarShowsTheEquippedGunsAndSwitchesOnTap) {
    BuildScene({W::colt_python, W::ak47});  // the first slot has put its gun in hand 0.2 s after the start
    EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(W::colt_python));
    ASSERT_EQ(arsenal.hud.slots.size(), 5u);
    EXPECT_FALSE(arsenal.hud.slots[2]->gameObject().activeSelf());  // only two guns equipped
    EXPECT_EQ(arsenal.hud.slots[0]->txtAmmo.text, "");              // the default gun counts nothing
    EXPECT_EQ(arsenal.hud.slots[1]->txtAmmo.text, std::to_string(Gun(W::ak47)->m_data->iCurrentAmmo));
    EXPECT_FLOAT_EQ(arsenal.hud.slots[1]->transform().localScale().x, 0.9f);
    engine::GameObject* rifle = &arsenal.hud.slots[1]->gameObject();
    input->Press(ScreenOf(rifle));
    Step();
    input->Release(ScreenOf(rifle));
    Step();
    EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(W::ak47));
    EXPECT_FLOAT_EQ(arsenal.hud.slots[1]->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(arsenal.hud.slots[0]->transform().localScale().x, 0.9f);
    EXPECT_TRUE(spy.shots.empty());
    // A shot rewrites the rifle's count; an infinite gun shows the sign instead.
    Press({4, 0});
    Step();
    Release();
    EXPECT_EQ(arsenal.hud.slots[1]->txtAmmo.text, std::to_string(Gun(W::ak47)->m_data->iCurrentAmmo));
    Gun(W::ak47)->m_data->bIsInfiniteAmmo = true;
    Step(30);
    Press({4, 0});
    Step();
    EXPECT_EQ(arsenal.hud.slots[1]->txtAmmo.text, "\u221E");
    EXPECT_EQ(arsenal.hud.slots[1]->txtAmmo.fontSize, 83);
}

}  // namespace
}  // namespace arsenal_test

namespace arsenal_test {
namespace {

// The keyboard works the same handlers as the HUD, and not at all while a tutorial step waits.
class DesktopKeysTest : public HudOwnershipTest {};

TEST_F(DesktopKeysTest, NumberKeysReloadTabAndEscapeWorkTheHud) {
    BuildScene({W::colt_python, W::ak47, W::m16});
    input->KeyTap(engine::Key::Alpha3);
    Step(2);
    EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(W::m16));
    input->KeyTap(engine::Key::Alpha5);  // no fifth gun: nothing
    Step(2);
    EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(W::m16));
    Press({4, 0});
    Step();
    Release();
    Step();
    input->KeyTap(engine::Key::R);
    Step(2);
    EXPECT_TRUE(arsenal.soldier->WEAPON_MANAGER.CURRENT_WEAPON->bLOADING_MAGAZINE());
    input->KeyTap(engine::Key::Tab);
    Step(2);
    EXPECT_TRUE(arsenal.hud.supportPanel->activeSelf());
    EXPECT_FALSE(arsenal.hud.weaponPanel->activeSelf());
    input->KeyTap(engine::Key::Escape);
    Step(2);
    EXPECT_EQ(gameplay->eGameStatus, MainCode_Gameplay::GAME_STATUS::pause);
    EXPECT_EQ(services.requested, (std::vector<TheUiManager::POP_UP>{TheUiManager::POP_UP::pause}));
    // Over the open pause popup the key is the popup manager's (it taps RESUME; see the popup manager's tests):
    // the HUD asks for nothing more.
    input->KeyTap(engine::Key::Escape);
    Step(2);
    EXPECT_EQ(services.requested, (std::vector<TheUiManager::POP_UP>{TheUiManager::POP_UP::pause}));
}

TEST_F(DesktopKeysTest, ATutorialStepSilencesTheShortcuts) {
    BuildScene({W::colt_python, W::ak47});
    services.conducting = true;
    input->KeyTap(engine::Key::Alpha2);
    input->KeyTap(engine::Key::Tab);
    Step(3);
    EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(W::colt_python));
    EXPECT_FALSE(arsenal.hud.supportPanel->activeSelf());
    services.conducting = false;
    input->KeyTap(engine::Key::Alpha2);
    Step(2);
    EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(W::ak47));
}

}  // namespace
}  // namespace arsenal_test
