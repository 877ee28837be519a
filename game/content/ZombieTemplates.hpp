// The zombie object templates, one per kind, registered as "Zombie_<kind>" (the name the kind's catalogue
// record gives as objPrefab). Each is built from the kind's rig: its parts as child transforms, the item slots,
// the body anchors (centre, HP bar, ice), the hit box, and the effect scales.
#pragma once

#include <string_view>

#include "game/core/TheEnumManager.hpp"

namespace content {

void RegisterZombieTemplates();

// The one-off and pooled effect templates zombies ask for (blood, burst, flames, ice, damage numbers, falling
// items, the boss's death effects), registered as "Effect_<name>".
void RegisterZombieEffectTemplates();

}  // namespace content
