/*
 * Spreads a series of pooled blood effects around the point where the object woke, using a routine
 * that waits between bursts and finally destroys the object.
 */
#include "game/level/EffectBigBlood.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Random.hpp"
#include "game/core/GameServices.hpp"
#include "game/level/Zombie.hpp"

void EffectBigBlood::Awake() {
    const engine::Vector3 p = transform().position();
    vCurrentPos = {p.x, p.y};
}

void EffectBigBlood::Start() {
    StartRoutine(Burst(NumberOfBlood));
}

engine::Routine EffectBigBlood::Burst(int count) {
    for (int i = 0; i < count; ++i) {
        // With the pool empty only the picture is skipped; the sound and the wait still keep the
        // rhythm.
        if (engine::GameObject* blood = Zombie::TakeFromPool(TheEnumManager::POOLING_OBJECT::zombie_blood_exploison)) {
            // The offset is a random point in a disc of radius 2 around the centre.
            vTempPos = vCurrentPos + engine::Random::InsideUnitCircle() * 2.0f;
            blood->transform().SetPosition({vTempPos.x, vTempPos.y, 0});
            blood->SetActive(true);
            _blood = blood;
        }
        Services().PlayZombieSound(GameServices::ZombieSound::Explosion);
        // The wait also follows the last burst, so 8 bursts at 0.2 s keep the object for about 1.6
        // s.
        co_await engine::Wait{_time};
    }
    engine::Destroy(&gameObject());
}
