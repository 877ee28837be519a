// The upgrade screen's scene data: the camera, the workshop wall behind, the twenty upgrade buttons in four
// panels by kind (supports, weapons, defenses, zombies) with their star costs, the selection ring, the info
// board and the star counter. RegisterUpgradeContent registers the "Upgrade" scene; the start-up calls it once
// (tests too).
#pragma once

#include <array>

#include "game/core/TheEnumManager.hpp"

namespace engine {
class World;
}

namespace content {

void RegisterUpgradeContent();
void BuildUpgradeScene(engine::World& world);

// The panels of the screen and the upgrades on each, in the order they are laid out (rows left to right, top row
// first). Every upgrade of the catalogue is on exactly one panel.
struct UpgradeGroup {
    const char* title;
    const char* icon;
    int columns;
    std::array<TheEnumManager::KIND_OF_UPGRADE, 8> kinds;
    int count;
};
const std::array<UpgradeGroup, 4>& UpgradeGroups();

}  // namespace content
