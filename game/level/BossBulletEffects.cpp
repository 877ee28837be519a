/*
 * Plays the smoke and impact of a shot with objects taken from the pool. The caller owns the timer
 * and the references passed in, so these functions keep no state between calls.
 */
#include "game/level/BossBulletEffects.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/Zombie.hpp"

namespace boss_bullet {

void SmokeStep(float& time, engine::Vector2 at, engine::Ref<engine::GameObject>& smoke) {
    // The call that takes the count to zero or below still returns, and the puff comes on the next
    // one. With 0.03 left and frames of 0.02 s, the third call makes it.
    if (time > 0) {
        time -= engine::Time::deltaTime();
        return;
    }
    if (engine::GameObject* puff = Zombie::TakeFromPool(TheEnumManager::POOLING_OBJECT::smock_of_bazoka)) {
        puff->transform().SetPosition({at.x, at.y, 0});
        puff->SetActive(true);
        smoke = puff;
    }
    // The count restarts even when the pool gave nothing, so the next try also waits a full
    // interval.
    time = kSmokeInterval;
}

void Impact(float damage, engine::Vector2 at, engine::Ref<engine::GameObject>& effect) {
    // Damage is dealt before the pool is asked, so a missing explosion never costs the hit.
    TheEventManager::ZombieEvent_OnZombieAttack(damage);
    if (engine::GameObject* boom = Zombie::TakeFromPool(TheEnumManager::POOLING_OBJECT::main_exploison)) {
        boom->transform().SetPosition({at.x, at.y, 0});
        boom->SetActive(true);
        effect = boom;
    }
    Services().PlaySound("sfx_explosion_grenade");
}

}  // namespace boss_bullet
