/*
 * Runs the gun in the soldier's hand: each frame it advances the reload timers, reads the pointer,
 * turns the gun and calls the subclass's Shot when the firing countdown ends. The guns' shots go
 * through SpendShot, which takes the round and starts the timers that hold back the next one. The
 * magazine is counted here, while the reserve lives in the current gun's data. A paid shot lowers
 * both, unless the gun is unlimited; a reload fills the magazine without touching the reserve.
 */
#include "game/arsenal/HandOfWeapon.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "game/arsenal/ArsenalInput.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/arsenal/TheSupportManager.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"
#include "game/data/UpgradeData.hpp"
#include "game/level/MainCode_Gameplay.hpp"

using engine::Vector2;
using engine::Vector3;
using GS = MainCode_Gameplay::GAME_STATUS;

// Raising the flag also starts the timer at whose end Update lowers it again. Lowering it leaves
// the timer as it is.
void HandOfWeapon::bLOADING_BULLET(bool value) {
    bLoadingBullet = value;
    if (value) {
        GunData* g = CurrentGun();
        _fTimeWaitToReloadBullet = g ? g->fTimeloadOrBullet : fTimeloadOfBullet;
    }
}

void HandOfWeapon::bLOADING_MAGAZINE(bool value) {
    bLoadingMagazine = value;
    if (value) _fTimeWaitToReloadMagazine = kReloadSeconds;
}

// A gun shown before its first reload has no capacity yet (0 of 0): that reads as an empty shell, never a
// division by zero.
float HandOfWeapon::GetFactorBullet() const {
    if (_tempAmmonOnMagazine <= 0) return 0;
    return static_cast<float>(iAmmoInMagazine) / static_cast<float>(_tempAmmonOnMagazine);
}

Vector2 HandOfWeapon::GetPos() const {
    return Vector2(transform().position());
}

// The angle comes from the height difference alone, so it can't tell left from right and suits
// targets on the gun's right. From (0,0) to (1,1) the ratio is -0.707, acos gives 135 degrees, and
// the result is 45, pointing up; a level target gives 0.
float HandOfWeapon::GetRoatateZ(Vector2 from, Vector2 to) {
    const Vector2 d = from - to;
    const float len = d.magnitude();
    if (len < 1e-15f) return -90.0f;
    // Rounding could push the ratio just past 1, where acos returns NaN.
    const float c = engine::Clamp(d.y / len, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f - 90.0f;
}

void HandOfWeapon::RotateGun(Vector2 _target) {
    _tempPos = GetPos() - _target;
    _angle = GetRoatateZ(GetPos(), _target);
    m_tranform->SetRotation(_angle);
}

void HandOfWeapon::ReloadMagazine() {
    GunData* g = CurrentGun();
    if (g) {
        const int capacity = g->iAmmoInMagazine;
        _tempAmmonOnMagazine = capacity;
        // The reserve isn't lowered here, because SpendShot takes each round from it when fired: a
        // capacity of 30 with 12 in reserve loads 12. An empty reserve leaves the magazine as it
        // was.
        if (g->m_data->bIsInfiniteAmmo || g->m_data->bIsDefaultGun) {
            iAmmoInMagazine = capacity;
        } else if (g->m_data->iCurrentAmmo > 0) {
            iAmmoInMagazine = std::min(capacity, g->m_data->iCurrentAmmo);
        }
    }
    ShowShell(GetFactorBullet());
    bLoadingMagazine = false;
    if (m_animator) m_animator->SetBool("isShooting", true);
}

void HandOfWeapon::ResetMagazineBulletFromPlayer() {
    GunData* g = CurrentGun();
    const int capacity = g ? g->iAmmoInMagazine : _tempAmmonOnMagazine;
    // Only a magazine with a round missing is reloaded. Asking again during a reload starts the
    // full wait over.
    if (iAmmoInMagazine < capacity) {
        bLoadingMagazine = true;
        _fTimeWaitToReloadMagazine = kReloadSeconds;
    } else {
        Services().PlaySound("ui_cannot");
    }
}

void HandOfWeapon::PlaySoundReload() {
    Services().PlaySound("sfx_reload");
}

void HandOfWeapon::Move(Vector2 _aim) {
    Soldier* soldier = Soldier::Instance();
    if (!soldier || !soldier->_tranOfSoldier) return;
    engine::Transform& body = *soldier->_tranOfSoldier;
    const Vector3 pos = body.position();
    _disY = std::fabs(_aim.y - pos.y);
    // Within half a unit of the aim's height the soldier stands still.
    if (_disY <= 0.5f) {
        soldier->IsMoving = false;
        return;
    }
    soldier->IsMoving = true;
    _targetPos = Vector3(pos.x, engine::Clamp(_aim.y, Soldier::kLowestY, Soldier::kHighestY), pos.z);
    // A fixed step per frame, as the walk animation is paced by frames too.
    body.SetPosition(engine::MoveTowards(pos, _targetPos, 0.01f));
}

void HandOfWeapon::Awake() {
    m_tranform = &transform();
    m_MainCamera = engine::Camera::main();
}

void HandOfWeapon::Start() {
    Init();
    // The first load is immediate, without the reload wait.
    ReloadMagazine();
}

void HandOfWeapon::OnEnable() {
    // The shell display belongs to the level, not to this gun, so a gun that is shown has to draw
    // its own fill.
    ShowShell(GetFactorBullet());
    TheEventManager::OnResetMagazinBullet.Subscribe(this, &HandOfWeapon::ResetMagazineBulletFromPlayer);
}

void HandOfWeapon::OnDisable() {
    // Only the sound stops here. The remaining reload time is kept, and Update resumes both once
    // the gun is enabled again.
    CancelInvoke(&HandOfWeapon::PlaySoundReload);
    TheEventManager::OnResetMagazinBullet.Unsubscribe(this, &HandOfWeapon::ResetMagazineBulletFromPlayer);
}

void HandOfWeapon::Update() {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::Instance();
    // The reload timers below stand still too while the level isn't being played.
    if (!gameplay || gameplay->eGameStatus != GS::playing) return;
    const float dt = engine::Time::deltaTime();

    if (_fTimeWaitToReloadMagazine > 0) {
        // Without the IsInvoking test, each frame of the reload would start another series of
        // sounds.
        if (!IsInvoking(&HandOfWeapon::PlaySoundReload)) InvokeRepeating(&HandOfWeapon::PlaySoundReload, 0.01f, 0.3f);
        m_tranform->SetRotation(0);
        if (m_animator) m_animator->SetBool("isShooting", false);
        _fTimeWaitToReloadMagazine -= dt;
        if (_fTimeWaitToReloadMagazine <= 0) {
            Services().PlaySound("ui_cannot");
            ReloadMagazine();
            CancelInvoke(&HandOfWeapon::PlaySoundReload);
        }
    }

    if (_fTimeWaitToReloadBullet > 0) {
        _fTimeWaitToReloadBullet -= dt;
        if (_fTimeWaitToReloadBullet <= 0) bLoadingBullet = false;
    } else if (bLoadingBullet) {
        // A gun with no shot time at all chambers in no time, instead of never.
        bLoadingBullet = false;
    }

    Soldier* soldier = Soldier::Instance();
    if (engine::Input::GetMouseButton(0)) {
        // A release sets this count back to 1, so the next touch must be held for about a second
        // before the soldier walks. It stands above the returns below, so he can keep walking
        // during a reload, towards the last aim point read.
        if (fCountTimeToMove > 0 && bTouchingInput) fCountTimeToMove -= dt;
        if (fCountTimeToMove < 0) Move(vInputPos);

        TheSupportManager* support = TheSupportManager::Instance();
        const bool supporting = support && support->bSupporting;
        // Leaving here also freezes the firing countdown, so time spent chambering or reloading
        // doesn't count towards it.
        if (gameplay->eInputType != MainCode_Gameplay::INPUT_TYPE::shooting || bLoadingBullet || bLoadingMagazine ||
            supporting)
            return;
        vInputPos = arsenal::PointerWorld(m_MainCamera);
        if (vInputPos.x < kLeftLimitOfAim) return;
        bTouchingInput = true;
        RotateGun(vInputPos);
        if (_fCountTimeToShot >= 0) {
            _fCountTimeToShot -= dt;
            const bool moving = soldier && soldier->IsMoving;
            if (soldier && !moving) soldier->PlayAnimator(TheEnumManager::SOLDIER_STATUS::idie);
            if (_fCountTimeToShot <= 0) {
                if (soldier && !moving) soldier->PlayAnimator(TheEnumManager::SOLDIER_STATUS::shooting);
                Shot();
                _fCountTimeToShot = fTimeloadOfBullet;
            }
        }
        UpdateInput();
        return;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (soldier) {
            soldier->PlayAnimator(TheEnumManager::SOLDIER_STATUS::idie);
            soldier->IsMoving = false;
        }
        // At zero, the next touch fires on its first aimed frame instead of waiting out the
        // interval.
        _fCountTimeToShot = 0;
        bTouchingInput = false;
        fCountTimeToMove = 1.0f;
    }
    UpdateInput();
}

// Decides on one shot and pays for it: false means nothing was taken and the caller must not fire.
// The unlimited flag spares the reserve only, so such a gun still empties its magazine and has to
// reload.
bool HandOfWeapon::SpendShot(bool unlimited) {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::Instance();
    if (!gameplay || gameplay->eGameStatus != GS::playing) return false;
    GunData* g = CurrentGun();
    if (!g) return false;
    WeData& data = *g->m_data;
    // The default gun is the one the player can always fall back on; its reserve is never counted.
    if (data.iCurrentAmmo <= 0 && !data.bIsInfiniteAmmo && !data.bIsDefaultGun) {
        TheEventManager::Weapon_OnWeaponNoBullet(nullptr);
        return false;
    }
    if (bLoadingBullet || bLoadingMagazine) return false;
    bLOADING_BULLET(true);

    bool free = false;
    // With the upgrade in force, a roll below 26 spares both counters, yet the shot is chambered
    // and reported like a paid one.
    if (UpgradeData::IsInForce(TheEnumManager::KIND_OF_UPGRADE::bigbom_damage25))
        free = engine::Random::Range(1, 101) < 26;
    if (!free) {
        --iAmmoInMagazine;
        if (!unlimited) --data.iCurrentAmmo;
    }
    if (iAmmoInMagazine <= 0) bLOADING_MAGAZINE(true);

    // Posted after the counters have changed, so listeners reading the gun's data find the new
    // reserve.
    TheEventManager::Weapon_OnWeaponShot(g);
    ShowShell(GetFactorBullet());
    return true;
}

// Announces an empty reserve right after the last round, instead of at the next pull of the
// trigger.
void HandOfWeapon::CheckReserveAfterShot() {
    GunData* g = CurrentGun();
    if (!g) return;
    const WeData& data = *g->m_data;
    if (data.iCurrentAmmo <= 0 && !data.bIsInfiniteAmmo && !data.bIsDefaultGun)
        TheEventManager::Weapon_OnWeaponNoBullet(nullptr);
}

void HandOfWeapon::FlashMuzzle(bool shake) {
    if (objBeam) {
        // Re-showing an already visible flash restarts its lifetime.
        objBeam->SetActive(false);
        objBeam->SetActive(true);
    }
    if (shake && m_animator) m_animator->Play(aniGunShake, -1, 0);
}

Vector2 HandOfWeapon::MuzzlePosition() const {
    // A gun without a flash object shoots from its own position.
    return objBeam ? Vector2(objBeam->transform().position()) : GetPos();
}

Vector2 HandOfWeapon::SpreadTarget() const {
    return vInputPos + engine::Random::InsideUnitCircle() * kSpreadRadius;
}

// Looked up afresh on each call, so it follows a change of weapon; without a soldier it is null,
// which callers have to check.
GunData* HandOfWeapon::CurrentGun() const {
    Soldier* soldier = Soldier::Instance();
    return soldier ? soldier->WEAPON_MANAGER.CURRENT_GUN_DATA : nullptr;
}

void HandOfWeapon::ShowShell(float factor) const {
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::Instance()) gameplay->m_WeaponShell.ShowBar(factor);
}
