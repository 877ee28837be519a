// The level map (the "LevelSelection" scene): the board of fifteen level spots over its battlefield's map art,
// the top bar (settings, total stars, gems, the board's name and number, the account buttons, the upgrade
// screen), the board arrows, and the difficulty popup. Layout in reference pixels of the 1920x1080 canvas; the
// level spots are the ones the board art's road passes through (docs/art-world.md).
#pragma once

#include "engine/core/World.hpp"

namespace content {

// Registers the scene "LevelSelection" and the check-in popup's builder. The start-up's screens step calls it,
// before the persistent managers build their popups.
void RegisterLevelSelectionContent();

// The scene's own objects (camera, canvas, controller); the persistent managers come from the menu.
void BuildLevelSelectionScene(engine::World& world);

}  // namespace content
