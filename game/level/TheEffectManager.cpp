/*
 * Answers impact events with explosions, sounds and camera shakes. Between OnEnable and OnDisable
 * three handlers receive the impact's kind and position, and a switch on the kind picks the
 * response. The handlers take their pooled effects through Place, while the big bomb's flash is
 * instantiated from a prefab. The member references hold the latest effect placed for bullets,
 * supports and freezes.
 */
#include "game/level/TheEffectManager.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Random.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/EffectCamera.hpp"
#include "game/level/Zombie.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

using POOL = TheEnumManager::POOLING_OBJECT;
using WEAPON = TheEnumManager::WEAPON;
using SUPPORT = TheEnumManager::SUPPORT;
using ZOMBIE = TheEnumManager::ZOMBIE;

namespace {
// Without a camera in place the shake is skipped, so callers need no check of their own.
void Shake(EffectCamera::LEVEL level) {
    if (EffectCamera* cam = EffectCamera::Instance()) cam->ShakingCamera(level);
}
}  // namespace

void TheEffectManager::OnEnable() {
    TheEventManager::OnBulletCompleted.Subscribe(this, &TheEffectManager::EffectOfBullet);
    TheEventManager::OnSupportCompleted.Subscribe(this, &TheEffectManager::EffectOfSupport);
    TheEventManager::OnZombieBulletCompleted.Subscribe(this, &TheEffectManager::EffectOfZombieBullet);
}

void TheEffectManager::OnDisable() {
    TheEventManager::OnBulletCompleted.Unsubscribe(this, &TheEffectManager::EffectOfBullet);
    TheEventManager::OnSupportCompleted.Unsubscribe(this, &TheEffectManager::EffectOfSupport);
    TheEventManager::OnZombieBulletCompleted.Unsubscribe(this, &TheEffectManager::EffectOfZombieBullet);
}

engine::GameObject* TheEffectManager::Place(POOL kind, engine::Vector2 pos) {
    engine::GameObject* obj = Zombie::TakeFromPool(kind);
    if (!obj) return nullptr;
    // Moved before it is activated, so anything that runs on activation already finds the effect
    // at the impact and not where it was last used.
    obj->transform().SetPosition({pos.x, pos.y, 0});
    obj->SetActive(true);
    return obj;
}

void TheEffectManager::EffectOfBullet(WEAPON _weapon, engine::Vector2 _pos, float /*_range*/, int /*_damage*/) {
    switch (_weapon) {
        case WEAPON::shotgun:
        case WEAPON::shotgun2barrel:
            // Five bursts scatter around the impact, each shifted by a random offset inside a
            // circle of radius 1; the reference ends up on the fifth.
            for (int i = 0; i < 5; ++i)
                _effectOfBullet = Place(POOL::exploison_bullet, _pos + engine::Random::InsideUnitCircle());
            break;
        case WEAPON::firegun:
            break;  // the flame itself is the effect
        case WEAPON::bazoka:
            Shake(EffectCamera::LEVEL::level_1);
            Services().PlaySound("sfx_explosion_grenade");
            _effectOfBullet = Place(POOL::main_exploison, _pos);
            break;
        default:
            _effectOfBullet = Place(POOL::exploison_bullet, _pos);
            break;
    }
}

void TheEffectManager::EffectOfSupport(SUPPORT _support, engine::Vector2 _pos) {
    // Every support gets this explosion before its own case adds sound and shake; the freeze
    // marker comes on top of it, so a freeze takes two pooled objects.
    _effectOfSupport = Place(POOL::main_exploison, _pos);
    switch (_support) {
        case SUPPORT::grenade:
            Services().PlaySound("sfx_explosion_grenade");
            Shake(EffectCamera::LEVEL::level_3);
            break;
        case SUPPORT::freeze:
            Services().PlaySound("sfx_break");
            Services().PlaySound("sfx_explosion_freeze");
            Shake(EffectCamera::LEVEL::level_1);
            _effectOfFreeze = Place(POOL::freeze_range, _pos);
            break;
        case SUPPORT::poison:
            Services().PlaySound("sfx_break");
            Shake(EffectCamera::LEVEL::level_1);
            break;
        case SUPPORT::big_bomb:
            Services().PlaySound("sfx_explosion_bigbomb");
            Shake(EffectCamera::LEVEL::level_6);
            // The flash covers the whole view, so its template places it, not the landing point.
            if (auto* pool = TheObjectPoolingManager::Instance(); pool && pool->prefabWhiteFlash.build)
                engine::Instantiate(pool->prefabWhiteFlash, {0, 0, 0});
            break;
    }
}

void TheEffectManager::EffectOfZombieBullet(ZOMBIE _zombie, engine::Vector2 _pos) {
    switch (_zombie) {
        // Shots of these three bosses burst with the same explosion and sound as a bazoka hit, but
        // without the shake.
        case ZOMBIE::boss_mug:
        case ZOMBIE::boss_soldier:
        case ZOMBIE::boss_frog:
            Services().PlaySound("sfx_explosion_grenade");
            Place(POOL::main_exploison, _pos);
            break;
        // The other kinds share the bullet burst, and ruoi alone adds a sound to it.
        default:
            if (_zombie == ZOMBIE::ruoi) Services().PlaySound("sfx_zom_bullet_explosion");
            Place(POOL::exploison_bullet, _pos);
            break;
    }
}
