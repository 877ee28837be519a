// What the boss shots and the arcing zombie shot share: the smoke trail and the impact (the defense line loses
// the shot's damage, a large explosion where it lands, the grenade's bang).
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace boss_bullet {

// Seconds between two smoke puffs.
inline constexpr float kSmokeInterval = 0.03f;

// One smoke step: counts `time` down; when it has run out, a puff from the pool at `at` and the count restarts.
void SmokeStep(float& time, engine::Vector2 at, engine::Ref<engine::GameObject>& smoke);

// The impact: OnZombieAttack(damage), a large explosion at `at` (kept in `effect`), the explosion sound.
void Impact(float damage, engine::Vector2 at, engine::Ref<engine::GameObject>& effect);

}  // namespace boss_bullet
