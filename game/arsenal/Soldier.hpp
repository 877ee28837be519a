// The player's figure on the gameplay scene. It owns the level's guns (WeaponSystems) and defense lines
// (DefenseSystems) and sets both up when the level starts, animates the figure (idle, shooting, walking,
// throwing), holds the gun objects on its body, and falls back to the first equipped gun when the one in hand
// runs dry. One per gameplay scene, reached through Instance().
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Singleton.hpp"
#include "game/arsenal/DefenseSystems.hpp"
#include "game/arsenal/WeaponSystems.hpp"
#include "game/core/TheEnumManager.hpp"

namespace engine {
class SpriteRenderer;
}
namespace engine {
class Animator;
}
class GunData;
class HandOfWeapon;

class Soldier : public engine::Component, public engine::Singleton<Soldier> {
public:
    engine::GameObject* objHandToThrow = nullptr;
    engine::Animator* m_Animator = nullptr;
    static constexpr int IDIE = 3;
    static constexpr int MOVE = 2;
    static constexpr int SHAKE = 1;
    // The throw is a state of its own: while "AnimationState" holds it no other state's transition matches,
    // so the clip plays to its end even as the gun keeps firing or the figure walks.
    static constexpr int THROW = 4;
    std::string aniIdie = "idle";
    std::string aniMove = "walking";
    std::string aniShake = "shooting";
    std::string aniThrow = "throwing";
    bool IsMoving = false;
    WeaponSystems WEAPON_MANAGER;
    DefenseSystems DEFENSE_MANAGER;
    engine::Transform* _tranOfSoldier = nullptr;
    engine::Transform* _tranOfBody = nullptr;
    HandOfWeapon* m_HandOfWeapon = nullptr;
    engine::SpriteRenderer* sprSpriteOfItemsSupport = nullptr;

    // Where a gun hangs on the body, and how far the figure may walk up and down the rampart.
    static constexpr engine::Vector3 kGunHolder{-0.847f, 1.696f, 0};
    static constexpr float kLowestY = -0.8f;
    static constexpr float kHighestY = 1.1f;
    static constexpr float kThrowSeconds = 0.2f;

    // During a throw the request is kept and applied when the throw ends, so the throw is never cut short.
    void PlayAnimator(TheEnumManager::SOLDIER_STATUS _status);
    bool IsThrowing() const { return _throwing; }
    void SetPosForHandGun(engine::GameObject* _gun);
    void PlayerAnimationThrow(TheEnumManager::SUPPORT _support);
    // The item has left the hand for its arc: the hand shows it no more.
    void ReleaseItemOfSupport();
    void HandleNoBullet(GunData* _gundata);
    engine::Vector2 GetCurrentPos() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine IeThrow();
    void SetState(int state);
    void EndThrow();

    bool _throwing = false;
    int _throwSerial = 0;         // the newest throw owns the figure; an older one's end changes nothing
    int _stateAfterThrow = IDIE;  // what the figure goes back to
    bool _shakeAfterThrow = false;
};
