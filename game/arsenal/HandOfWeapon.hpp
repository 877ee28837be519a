// The gun in the soldier's hand: reads the pointer every frame, turns toward it, paces the shots (chambering and
// the trigger countdown), keeps the magazine and its 2-second reload, and lets the soldier follow a long press
// vertically. Base of the five gun behaviours; each gun object of the level carries one, made by WeaponSystems.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Camera;
}
namespace engine {
class Animator;
}
class GunData;

class HandOfWeapon : public engine::Component {
public:
    engine::Camera* m_MainCamera = nullptr;
    engine::GameObject* objBeam = nullptr;  // the muzzle: shots start here and flash it
    engine::Animator* m_animator = nullptr;
    std::string aniGunShake = "shooting";
    std::string aniReload = "reload";  // set in the scene; nothing plays it
    engine::Transform* m_tranform = nullptr;
    bool bTouchingInput = false;
    int iAmmoInMagazine = 0;
    float fTimeloadOfBullet = 0;
    int iDamageOfGun = 0;
    float fRangeOfGBullet = 0;
    std::string sprBullet;
    engine::Vector3 vScaleOfBullet{1, 1, 1};
    engine::Vector2 vInputPos;
    engine::Vector2 _tempPos;
    float _angle = 0;
    float _fTimeWaitToReloadMagazine = 0;
    float _fTimeWaitToReloadBullet = 0;
    float _fCountTimeToShot = 0;
    bool bLoadingMagazine = false;
    bool bLoadingBullet = false;
    int _tempAmmonOnMagazine = 0;
    float _disY = 0;
    engine::Vector3 _targetPos;
    float fCountTimeToMove = 1.0f;

    static constexpr float kReloadSeconds = 2.0f;
    static constexpr float kLeftLimitOfAim = -6.0f;
    // Every shot lands somewhere in a disc of this radius around the aim point (the HUD's reticle draws it).
    static constexpr float kSpreadRadius = 1.3f;

    bool bLOADING_BULLET() const { return bLoadingBullet; }
    void bLOADING_BULLET(bool value);
    bool bLOADING_MAGAZINE() const { return bLoadingMagazine; }
    void bLOADING_MAGAZINE(bool value);

    virtual void Init() {}
    virtual void Shot() {}
    virtual void UpdateInput() {}

    float GetFactorBullet() const;
    // Rounds a full magazine of the gun in hand holds (0 before the first gun is taken).
    int MagazineSize() const { return _tempAmmonOnMagazine; }
    engine::Vector2 GetPos() const;
    static float GetRoatateZ(engine::Vector2 from, engine::Vector2 to);
    void ReloadMagazine();
    void ResetMagazineBulletFromPlayer();
    void PlaySoundReload();
    void Move(engine::Vector2 _aim);
    void RotateGun(engine::Vector2 _target);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // The shared first steps of every variant's shot: the game must be playing, the reserve not empty, no bullet
    // chambering and no reload running; then the shot is paid for (`unlimited` guns pay from the magazine only;
    // the free-shot upgrade may waive it) and announced. False when nothing may be fired.
    bool SpendShot(bool unlimited);
    // After a shot: a gun whose reserve has just run dry asks the soldier to switch.
    void CheckReserveAfterShot();
    // Shows the muzzle flash and restarts the shake clip.
    void FlashMuzzle(bool shake);
    engine::Vector2 MuzzlePosition() const;
    // The aim point spread uniformly over a disc of radius kSpreadRadius.
    engine::Vector2 SpreadTarget() const;
    GunData* CurrentGun() const;
    void ShowShell(float factor) const;
};
