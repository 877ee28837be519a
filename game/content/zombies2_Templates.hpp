// The templates of zombie shots, effects and the flyer and boss behaviours, and what the gameplay scene gets
// from them: the pooled kinds and one-off templates of the pool manager, the effect and sprite managers, and
// the camera shake.
//
//   RegisterZombieShotAndEffectTemplates()  shots ("ZombieBullet", "BossBullet_<kind>", "ZombieBullet_Bezier")
//                                           and effects ("Effect_<pool kind or name>", "FireOfHome_level<n>")
//   AddZombieBehaviour / FinishZombieTemplate   the zombie component of a kind's template and its shot wiring
//   AddZombieEffectPools / AddEffectSceneObjects   the scene's part
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/core/TheEnumManager.hpp"

class Zombie;
class TheObjectPoolingManager;

namespace content {

// Sorting orders of the field, back to front.
inline constexpr int kOrderGroundEffects = 8;  // blood on the ground, the freeze area
inline constexpr int kOrderZombies = 10;
inline constexpr int kOrderEffects = 20;  // bursts, flames, ice, explosions, falling items
inline constexpr int kOrderShots = 25;
inline constexpr int kOrderNumbers = 30;
inline constexpr int kOrderFlash = 90;

// Registers every template of this file; an effect template registered earlier under the same name is replaced.
void RegisterZombieShotAndEffectTemplates();

// The zombie component a kind's template carries: a boss's, a flyer's or a walker's, as the catalogue record
// marks the kind.
Zombie* AddZombieBehaviour(engine::GameObject& obj, TheEnumManager::ZOMBIE kind);
// After the template's parts and points exist: the muzzle, the bullets, the animation names.
void FinishZombieTemplate(engine::GameObject& obj, Zombie& zombie);

// Adds the pooled kinds zombies' shots and the effects need that the pool manager does not have yet, and the
// one-off templates (white flash, home fires) it still lacks.
void AddZombieEffectPools(TheObjectPoolingManager& pools);

// The effect manager, the sprite manager with its tables, and the camera shake on the main camera (a camera is
// made when the scene has none).
void AddEffectSceneObjects(engine::World& world);

}  // namespace content
