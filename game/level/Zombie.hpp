// The behaviour every enemy on the field shares: started from the pool by the wave routine, it walks toward
// the defense line, attacks it on a timer once inside the level's trigger area, takes bullet and support hits
// through the event bus (burn, freeze, poison, knock-back), shows its HP and dies. Kinds derive from it and
// replace the virtual steps: NormalZombie its animations; flyers and bosses their start (Init()) and their
// movement step (Move()). Section index of Zombie.cpp: start and status · per frame · hits and supports ·
// routines · HP bar and helpers.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEnumManager.hpp"

namespace engine {
class Animator;
}
class ZombieData;
class ItemsSystem;
class ZombieHealth;
class HitFlash;

class Zombie : public engine::Component {
public:
    using ZOMBIE_STATUS = TheEnumManager::ZOMBIE_STATUS;

    Zombie();
    ~Zombie() override;

    ZOMBIE_STATUS eStatus = ZOMBIE_STATUS::moving;
    ZombieData* DATA = nullptr;  // set with the object template
    std::unique_ptr<ItemsSystem> ITEM_SYSTEM;
    std::unique_ptr<ZombieHealth> HEALTH;
    engine::GameObject* _gameobject = nullptr;
    engine::Transform* _tranOfThis = nullptr;
    engine::Transform* _tranOfHpBar = nullptr;  // may be absent
    // Our own: the whole small HP bar over the head (may be absent). In a horde a bar over every head is a
    // carpet; it shows once the zombie has been hurt and stays while it lives.
    engine::GameObject* _objHpBar = nullptr;
    HitFlash* _hitFlash = nullptr;  // our own: the flash and flinch of a hit (may be absent)
    engine::Transform* _tranOfCenter = nullptr;
    engine::Transform* _tranOfFreeze = nullptr;
    engine::Animator* m_animator = nullptr;  // may be absent (a template without clips)
    bool ALIVE = false;
    bool SPECIAL_STATUS = false;
    bool IsFreezing = false;
    float fSpeedMove = 0;
    float fReloadAttackTime = 0;
    // Item slots of the template, handed to ItemsSystem when the zombie wakes (null: no such slot).
    engine::GameObject* sprItem_Hat = nullptr;
    engine::GameObject* sprItem_Shield = nullptr;
    engine::GameObject* sprItem_Weapon = nullptr;
    engine::Vector3 vScaleOfFree{1, 1, 1};
    engine::Vector3 vScaleOfFire{1, 1, 1};
    engine::Ref<engine::GameObject> _effBlood;
    engine::Vector3 vCurrentPos{};
    engine::Vector3 vTargetPos{};
    bool bMoveBack = false;
    float _waitmoveback = 0.1f;
    float _disFromBullet = 0;
    float _disToGetDamage = 0;
    float _delay = 0.25f;
    bool _hitFire = false;
    engine::Ref<engine::GameObject> _fire;
    engine::Vector3 vHpScale{1.0f, 0.9f, 1.0f};
    float _disFromSupportPos = 0;
    float _disOfSupport = 0;
    GameServices::SupportNumbers _supportdata;
    float _wait = 0.8f;
    engine::Ref<engine::GameObject> _effectFreeze;

    float fCURRENT_SPEED() const { return fSpeedMove; }
    void fCURRENT_SPEED(float v) { fSpeedMove = v; }
    engine::Vector3 vCURRENT_POS() const { return vCurrentPos; }
    void vCURRENT_POS(engine::Vector3 v) { vCurrentPos = v; }

    // The animation player's speed: 1 normally, 1.5 for a special zombie, 0 while frozen.
    float AnimatorSpeed() const { return _animatorSpeed; }
    void SetAnimatorSpeed(float speed);

    // The kind-specific steps.
    virtual void Init() {}
    virtual void AnimatorPlay(ZOMBIE_STATUS /*_status*/) {}
    virtual void Move();
    virtual void Throw() {}

    void Init(engine::Vector2 _startingPos, bool _specialStatus);
    void SetStatus(ZOMBIE_STATUS _status);
    void HitBullet(TheEnumManager::WEAPON _weapon, engine::Vector2 _posOfBullet, float _range, int _damage);
    void EffectFromSupport(TheEnumManager::SUPPORT _support, engine::Vector2 _pos);
    void Attack();
    void ShowHpBar(float _factor);
    void RemoveObjFreeze();
    void RemoveFireOfFiregun();
    bool CheckZombieOnGameplay() const { return vCurrentPos.x <= 9.5f; }
    void SetBossActive(engine::GameObject* _object, bool _active, float _timedelay);

    engine::Routine IeMoveBack();
    engine::Routine IeHitFire(int _damage);
    engine::Routine IeGetFreeze(float _time);
    engine::Routine IeGetPoison(float _time, int _basedamage);
    engine::Routine IeSetBossActive(engine::GameObject* _object, bool _active, float _timedelay);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // An object of a pooled kind, or none when the scene did not configure that kind.
    static engine::GameObject* TakeFromPool(TheEnumManager::POOLING_OBJECT kind);
    // The hit centre in the plane (the object's position when the template has no centre).
    engine::Vector2 CenterPosition() const;
    bool IsBoss() const;
    bool IsFlying() const;

protected:
    float _animatorSpeed = 1.0f;
    // The animation speed of a boss during its 3 s death: 0 stands it still where it fell.
    virtual float DeathAnimatorSpeed() const { return 0.0f; }

private:
    void Die();
    void EnsureParts();
};
