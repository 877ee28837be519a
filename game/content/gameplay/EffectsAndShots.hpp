// The effects and the zombies' shots of the gameplay scene: the effect templates ("Effect_<pool kind or name>":
// blood, bursts, flames, ice, explosions, damage numbers, falling items, the boss's death effects, the freeze
// area, the white flash), the shots ("ZombieBullet", "BossBullet_<kind>", "ZombieBullet_Bezier"), their pool
// entries, and the scene's effect manager, sprite tables and camera shake.
#pragma once

namespace engine {
class World;
}

class TheObjectPoolingManager;

namespace content {

void RegisterEffectAndShotTemplates();

// The pooled effects and shots, and the one-off effect templates the pool manager holds, on the scene's pool
// manager before it wakes.
void AddEffectPools(TheObjectPoolingManager& pools);

// The effect manager, the sprite manager with its tables, and the camera shake on the main camera (a camera is
// made when the scene has none).
void AddEffectSceneObjects(engine::World& world);

}  // namespace content
