// The arsenal's scene data: the hand templates of the ten guns ("Gun_<kind>", the names the gun catalogue
// gives), the defense-line templates ("Defense_metal", "Defense_thorn"), the projectile, smoke and thrown-item
// templates of the pools, the home fires, the lightning bolt, and the soldier with the support manager and the
// rocket paths. The gameplay scene builder calls BuildArsenal once, after the pool manager exists and before
// the build closes.
#pragma once

#include "engine/core/World.hpp"
#include "game/content/arsenal_Hud.hpp"

class Soldier;
class TheSupportManager;
class TheObjectPoolingManager;

namespace arsenal_content {

// Registers every arsenal template with the World (idempotent).
void RegisterTemplates();

// Everything the arsenal registers before the first scene: its templates and the victory, reward and game-over
// popups' builders. Called with the gameplay content, before the persistent managers (and their popup canvas)
// are built.
void RegisterArsenalContent();

// Adds the arsenal's pooled kinds and home fires to the scene's pool manager (before it wakes).
void AddPools(TheObjectPoolingManager& pools);

struct Arsenal {
    Soldier* soldier = nullptr;
    TheSupportManager* supports = nullptr;
    Hud hud;
};

// The soldier on the rampart, the rocket paths, the target marker and the support manager with its four
// units, and the HUD with the weapon bar and the support buttons.
Arsenal BuildArsenal(engine::World& world);

}  // namespace arsenal_content
