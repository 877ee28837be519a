/*
 * Requests to change the figure's animation pass through PlayAnimator and SetState, which apply
 * them at once or, during a throw, store them for EndThrow. IeThrow swaps the gun in hand for the
 * throwing arm and back, timed by waits, and a serial number decides which of several overlapping
 * throws may finish. Start fills the weapon and defense systems and subscribes to the events that
 * drive them; OnDisable drops those subscriptions and ends a throw in progress.
 */
#include "game/arsenal/Soldier.hpp"

#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/arsenal/HandOfWeapon.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/level/TheSpriteManager.hpp"

using SS = TheEnumManager::SOLDIER_STATUS;

void Soldier::Awake() {
    RegisterInstanceIfNone(this);
    if (!_tranOfSoldier) _tranOfSoldier = &transform();
    if (!_tranOfBody) _tranOfBody = &transform();
    if (!m_Animator) m_Animator = gameObject().GetComponent<engine::Animator>();
}

void Soldier::Start() {
    // Init hangs each gun on _tranOfBody through SetPosForHandGun, so Awake must have filled that
    // pointer first.
    if (TheWeaponManager* weapons = TheWeaponManager::Instance())
        WEAPON_MANAGER.Init(weapons->LIST_EQUIPED_WEAPON, *this);
    DEFENSE_MANAGER.Init();
    if (objHandToThrow) objHandToThrow->SetActive(false);
    TheEventManager::OnWeaponNoBullet.Subscribe(this, &Soldier::HandleNoBullet);
    TheEventManager::OnZombieAttack.Subscribe(&DEFENSE_MANAGER, &DefenseSystems::HandleZombieAttack);
}

void Soldier::OnDisable() {
    // Its routines stop with it: a throw cut short ends here (the animator may already be gone, so it is not
    // touched; the next request sets the state).
    ++_throwSerial;
    _throwing = false;
    TheEventManager::OnWeaponNoBullet.Unsubscribe(this, &Soldier::HandleNoBullet);
    TheEventManager::OnZombieAttack.Unsubscribe(&DEFENSE_MANAGER, &DefenseSystems::HandleZombieAttack);
}

void Soldier::Update() {
    // Repeated every frame while moving, so during a throw it also replaces a stored shooting
    // request with walking.
    if (IsMoving) PlayAnimator(SS::walk);
}

void Soldier::PlayAnimator(SS _status) {
    if (!m_Animator) return;
    switch (_status) {
        case SS::idie:
            SetState(IDIE);
            break;
        case SS::shooting:
            if (_throwing) {
                _stateAfterThrow = SHAKE;
                _shakeAfterThrow = true;
                break;
            }
            // Playing from time 0 restarts the clip for each shot; setting the state alone would
            // change nothing while it already holds SHAKE.
            m_Animator->Play(aniShake, -1, 0);
            SetState(SHAKE);
            break;
        case SS::walk:
            SetState(MOVE);
            break;
    }
}

// Does not test m_Animator: PlayAnimator, its caller, has already done so.
void Soldier::SetState(int state) {
    if (_throwing) {
        _stateAfterThrow = state;
        _shakeAfterThrow = false;
        return;
    }
    m_Animator->SetInteger("AnimationState", state);
}

void Soldier::SetPosForHandGun(engine::GameObject* _gun) {
    if (!_gun) return;
    _gun->transform().SetParent(_tranOfBody, false);
    _gun->transform().SetLocalPosition(kGunHolder);
}

void Soldier::PlayerAnimationThrow(TheEnumManager::SUPPORT _support) {
    if (sprSpriteOfItemsSupport) {
        if (const TheSpriteManager* sprites = TheSpriteManager::Instance())
            if (const TheSpriteManager::SpriteOfSupport* s = sprites->GetSpriteOfSupport(_support))
                sprSpriteOfItemsSupport->SetSprite(s->spriSprite);
        sprSpriteOfItemsSupport->SetEnabled(true);
    }
    StartRoutine(IeThrow());
}

void Soldier::ReleaseItemOfSupport() {
    if (sprSpriteOfItemsSupport) sprSpriteOfItemsSupport->SetEnabled(false);
}

engine::Routine Soldier::IeThrow() {
    // Each throw takes a new number and compares it after every wait. If throw 2 begins while
    // throw 1 waits, _throwSerial is 2, so the first routine leaves without lowering the arm or
    // showing the gun.
    const int serial = ++_throwSerial;
    // Read only when no throw is running: during one the animator holds THROW, and
    // _stateAfterThrow already has the state to return to.
    if (m_Animator && !_throwing) {
        const int now = m_Animator->GetInteger("AnimationState");
        // A figure at MOVE goes back to MOVE. THROW, which a throw cut short by OnDisable can
        // leave behind, and 0, which is none of the figure's states, become idle.
        _stateAfterThrow = now == THROW || now == 0 ? IDIE : now;
        _shakeAfterThrow = false;
    }
    _throwing = true;
    if (m_Animator) {
        m_Animator->Play(aniThrow, -1, 0);
        m_Animator->SetInteger("AnimationState", THROW);
    }
    Services().PlaySound("sfx_throw");
    if (objHandToThrow) objHandToThrow->SetActive(true);
    if (HandOfWeapon* gun = WEAPON_MANAGER.CURRENT_WEAPON) gun->gameObject().SetActive(false);
    co_await engine::Wait{kThrowSeconds};
    if (serial != _throwSerial) co_return;  // a second throw began meanwhile and keeps the arm up
    if (objHandToThrow) objHandToThrow->SetActive(false);
    // Looked up again after the wait, since another gun may have been chosen meanwhile; the one
    // now in hand is shown.
    if (HandOfWeapon* gun = WEAPON_MANAGER.CURRENT_WEAPON) gun->gameObject().SetActive(true);
    // The body's follow-through outlasts the arm: the gun is back in hand while the torso settles.
    const engine::AnimClip* clip =
        m_Animator && m_Animator->animations() ? m_Animator->animations()->Find(aniThrow) : nullptr;
    // Only the remainder is waited for: a clip of 0.5 seconds leaves 0.3, and one of 0.2 or less
    // ends the throw at once.
    if (clip && clip->length > kThrowSeconds) co_await engine::Wait{clip->length - kThrowSeconds};
    if (serial != _throwSerial) co_return;
    EndThrow();
}

void Soldier::EndThrow() {
    if (!_throwing) return;
    _throwing = false;
    if (!m_Animator) return;
    // A shot requested during the throw gets its shake now, unless a later request replaced it.
    if (_shakeAfterThrow) m_Animator->Play(aniShake, -1, 0);
    m_Animator->SetInteger("AnimationState", _stateAfterThrow);
}

void Soldier::HandleNoBullet(GunData* /*_gundata*/) {
    TheWeaponManager* weapons = TheWeaponManager::Instance();
    if (!weapons || weapons->LIST_EQUIPED_WEAPON.empty()) return;
    GunData* first = weapons->LIST_EQUIPED_WEAPON.front();
    if (first && first->m_data) WEAPON_MANAGER.ChooseWeapon(first->m_data->eWeapon);
}

engine::Vector2 Soldier::GetCurrentPos() const {
    return _tranOfSoldier ? engine::Vector2(_tranOfSoldier->position()) : engine::Vector2{};
}
