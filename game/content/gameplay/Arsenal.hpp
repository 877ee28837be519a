// The arsenal's part of the gameplay scene: the hand templates of the ten guns ("Gun_<kind>", the names the gun
// catalogue gives), the defense-line templates ("Defense_metal", "Defense_thorn"), the projectile, smoke and
// thrown-item templates of the pools, the home fires, the lightning bolt; and the scene's soldier with the
// support manager, the rocket paths and the HUD. The gameplay scene builder calls AddArsenalPools and
// BuildArsenal once, after the pool manager exists and before the build closes.
#pragma once

#include "engine/core/World.hpp"
#include "game/content/gameplay/Hud.hpp"

class Soldier;
class TheSupportManager;
class TheObjectPoolingManager;

namespace content {

void RegisterArsenalTemplates();

// The arsenal's pooled kinds (bullets, pellets, flames, rockets and their smoke, the thrown supports) and the
// home's fires, on the scene's pool manager before it wakes.
void AddArsenalPools(TheObjectPoolingManager& pools);

struct Arsenal {
    Soldier* soldier = nullptr;
    TheSupportManager* supports = nullptr;
    Hud hud;
};

// The soldier on the rampart, the rocket paths, the target marker and the support manager with its four
// units, and the HUD with the weapon bar and the support buttons.
Arsenal BuildArsenal(engine::World& world);

}  // namespace content
