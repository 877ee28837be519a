// Shows where hits land: explosions where the player's bullets, rockets and supports strike, the big bomb's
// white flash, the freeze area marker, the bursts of zombie shots in the home's yard, and the camera shake of
// the heavy ones. A scene component of the gameplay scene; it only listens to the impact events and places
// pooled effect objects, it deals no damage.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/TheEnumManager.hpp"

class TheEffectManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> _effectOfBullet;
    engine::Ref<engine::GameObject> _effectOfSupport;
    engine::Ref<engine::GameObject> _effectOfFreeze;

    void EffectOfBullet(TheEnumManager::WEAPON _weapon, engine::Vector2 _pos, float _range, int _damage);
    void EffectOfSupport(TheEnumManager::SUPPORT _support, engine::Vector2 _pos);
    void EffectOfZombieBullet(TheEnumManager::ZOMBIE _zombie, engine::Vector2 _pos);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Places a pooled effect at `pos` (depth 0) and activates it; null when the kind has no pool.
    engine::GameObject* Place(TheEnumManager::POOLING_OBJECT kind, engine::Vector2 pos);
};
