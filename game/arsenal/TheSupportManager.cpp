/*
 * A support passes from button to throw through shared state: Unit::Use takes it from the stock,
 * records it in eCurrentSupport and sets the game's eInputType to using_support. Update reacts to
 * the pointer only in that mode, moving the marker while the button is held and starting IeSupport
 * on release. That routine runs the soldier's throw, launches a pooled ItemOfSupport toward the
 * target and then parks the marker. The stock is lowered at the button press, before a target
 * exists.
 */
#include "game/arsenal/TheSupportManager.hpp"

#include <string>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "game/arsenal/ArsenalInput.hpp"
#include "game/arsenal/ItemOfSupport.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/SupportData.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

using engine::Vector2;
using engine::Vector3;
using S = TheEnumManager::SUPPORT;
using IT = MainCode_Gameplay::INPUT_TYPE;

// --- the buttons ----------------------------------------------------------------------------------------------

TheSupportManager::SupportUI::Unit* TheSupportManager::SupportUI::GetSupportUI(S _kind) {
    // The result points into the vector, so it is good only while LIST_UI_SUPPORT is not resized.
    for (Unit& u : LIST_UI_SUPPORT)
        if (u.eSupport == _kind) return &u;
    return nullptr;
}

void TheSupportManager::SupportUI::Unit::Init() {
    TheWeaponManager* weapons = TheWeaponManager::Instance();
    DATA = weapons ? weapons->GetSupport(eSupport) : nullptr;
    SetStatusUI();
}

void TheSupportManager::SupportUI::Unit::SetStatusUI() {
    // Missing data counts as an empty stock: the label reads 0, the button is grey, and Use does
    // nothing.
    const int count = DATA && DATA->m_data ? DATA->m_data->iCurrentValue : 0;
    txtValue = std::to_string(count);
    colorOfButton = count >= 1 ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
    if (onChanged) onChanged(*this);
}

void TheSupportManager::SupportUI::Unit::Use() {
    if (!DATA || !DATA->m_data || DATA->m_data->iCurrentValue <= 0) return;
    // Lowered before the refresh so the button shows what is left: with 1 in stock the label drops
    // to 0 and the button greys while that item is still being aimed.
    --DATA->m_data->iCurrentValue;
    SetStatusUI();
    if (MainCode_Gameplay* g = MainCode_Gameplay::Instance()) g->eInputType = IT::using_support;
    if (TheSupportManager* m = TheSupportManager::Instance()) m->eCurrentSupport = eSupport;
}

// --- the manager ----------------------------------------------------------------------------------------------

void TheSupportManager::Awake() {
    if (!RegisterInstance(this)) return;
    m_MainCamera = engine::Camera::main();
    for (SupportUI::Unit& u : SUPPORT_UI.LIST_UI_SUPPORT)
        u.Init();
    ParkMarker();
}

// The counts again once every manager has started: straight into a level, the data manager loads the record in
// its Start, after this scene's Awakes, and the buttons would show that record's empty stock until a tap.
void TheSupportManager::Start() {
    for (SupportUI::Unit& u : SUPPORT_UI.LIST_UI_SUPPORT)
        u.SetStatusUI();
}

void TheSupportManager::UseSupport(S _kind) {
    if (SupportUI::Unit* u = SUPPORT_UI.GetSupportUI(_kind)) u->Use();
}
void TheSupportManager::UseSupport_Grenade() {
    UseSupport(S::grenade);
}
void TheSupportManager::UseSupport_Freeze() {
    UseSupport(S::freeze);
}
void TheSupportManager::UseSupport_Poison() {
    UseSupport(S::poison);
}
void TheSupportManager::UseSupport_Bigbomb() {
    UseSupport(S::big_bomb);
}

void TheSupportManager::StartSupport(S _kind) {
    StartRoutine(IeSupport(_kind));
}

void TheSupportManager::ParkMarker() {
    // The marker is moved away rather than switched off, so Update brings it back just by setting
    // its position.
    if (m_tranOfPointOfSupport) m_tranOfPointOfSupport->SetPosition(TheObjectPoolingManager::kPoolPosition);
}

void TheSupportManager::Update() {
    MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    if (!g) return;
    if (engine::Input::GetMouseButton(0)) {
        if (g->eInputType != IT::using_support) return;
        vInputOfPlayer = arsenal::PointerWorld(m_MainCamera);
        if (m_tranOfPointOfSupport) {
            m_tranOfPointOfSupport->SetPosition(Vector3(vInputOfPlayer.x, vInputOfPlayer.y, 0));
            m_tranOfPointOfSupport->SetLocalScale(Vector3(1, 1, 1));
        }
    }
    if (g->eInputType == IT::using_support && engine::Input::GetMouseButtonUp(0)) {
        // A tap (down and up in one frame) never passed the held branch: its point is where it was released.
        vInputOfPlayer = arsenal::PointerWorld(m_MainCamera);
        // Back to shooting at the release itself, not after the throw, so one button press yields
        // one target and later releases are not taken for another.
        g->eInputType = IT::shooting;
        if (m_tranOfPointOfSupport) {
            m_tranOfPointOfSupport->SetPosition(Vector3(vInputOfPlayer.x, vInputOfPlayer.y, 0));
            // The marker grows from its aiming size of 1 to show that the target is fixed.
            m_tranOfPointOfSupport->SetLocalScale(Vector3(1.7f, 1.7f, 1.7f));
        }
        if (bSupporting) return;  // the item chosen is spent without a throw
        StartSupport(eCurrentSupport);
    }
}

engine::Routine TheSupportManager::IeSupport(S _kind) {
    // The item goes where the finger was lifted, even if another release (spending a second item) comes
    // while this one is still in the hand.
    const Vector2 target = vInputOfPlayer;
    // Stays set through both waits, about 0.1 seconds at the default _wait, and keeps Update from
    // starting another throw in that time.
    bSupporting = true;
    if (MAIN_SOLDIER)
        MAIN_SOLDIER->PlayerAnimationThrow(_kind);
    else if (Soldier* s = Soldier::Instance())
        s->PlayerAnimationThrow(_kind);
    // Lets the hand be seen holding the item first. At the default 0.05 seconds the item leaves
    // well within the 0.2 seconds the soldier's arm stays up.
    co_await engine::Wait{_wait};

    TheEnumManager::POOLING_OBJECT pool = TheEnumManager::POOLING_OBJECT::support_grenade;
    switch (_kind) {
        case S::grenade:
            pool = TheEnumManager::POOLING_OBJECT::support_grenade;
            vStartPosOfItem = kThrowStart;
            break;
        case S::freeze:
            pool = TheEnumManager::POOLING_OBJECT::support_freeze;
            vStartPosOfItem = kThrowStart;
            break;
        case S::poison:
            pool = TheEnumManager::POOLING_OBJECT::support_poison;
            vStartPosOfItem = kThrowStart;
            break;
        case S::big_bomb:
            pool = TheEnumManager::POOLING_OBJECT::support_bigbom;
            // Start and target share their x: for a target at (2, -1) the bomb starts at (2, 8).
            // The local target is used because vInputOfPlayer may have moved during the wait.
            vStartPosOfItem = Vector2(target.x, kBigBombHeight);
            Services().PlaySound("sfx_throw_big_bomb");
            break;
    }
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
    TheObjectPoolingManager::PoolingObject* p = pools ? pools->GetObjectPooling(pool) : nullptr;
    // Without a pool or an object nothing flies, yet the steps below still run, so the hand is
    // emptied, the marker parked and bSupporting cleared.
    if (engine::GameObject* obj = p ? p->GetObject() : nullptr) {
        obj->transform().SetPosition(Vector3(vStartPosOfItem.x, vStartPosOfItem.y, 0));
        // Placed and armed before activation, so the item starts its flight from the right spot.
        // SetMove only stores values and therefore works even on an item whose Awake has not run.
        if (ItemOfSupport* item = obj->GetComponent<ItemOfSupport>()) item->SetMove(vStartPosOfItem, target);
        obj->SetActive(true);
    }
    if (Soldier* s = MAIN_SOLDIER ? MAIN_SOLDIER : Soldier::Instance()) s->ReleaseItemOfSupport();
    co_await engine::Wait{_wait};

    if (MainCode_Gameplay* g = MainCode_Gameplay::Instance()) g->eInputType = IT::shooting;
    ParkMarker();
    bSupporting = false;
}
