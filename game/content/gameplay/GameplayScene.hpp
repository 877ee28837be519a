// The Gameplay scene and the level templates it creates: registered as the scene "Gameplay" and the templates
// "Levels/Level_1" … "Levels/Level_45" (each carries the level driver with its trigger area at the defense line
// and the start target). The scene's parts live beside this file, one per part: Zombies, EffectsAndShots,
// Arsenal, Hud, EndOfLevelPopups.
#pragma once

#include "engine/core/World.hpp"

namespace content {

// Registers the scene, the level templates and every template and popup of the scene's parts. Safe to call more
// than once.
void RegisterGameplayContent();

// The scene's objects, for tests that build it without registering anything else.
void BuildGameplayScene(engine::World& world);

// Where the level's objects stand (world units).
inline constexpr float kDefenseTriggerRight = -2.6f;  // walkers strike the wall from here
inline constexpr engine::Vector3 kStartTargetPosition{2.0f, -1.2f, -1.2f};

}  // namespace content
