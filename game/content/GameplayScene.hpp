// The Gameplay scene and the level templates it creates: registered as the scene "Gameplay" and the templates
// "Levels/Level_1" … "Levels/Level_45" (each carries the level driver with its trigger area at the defense line
// and the start target), plus the zombie and effect templates the scene's pools copy.
#pragma once

#include "engine/core/World.hpp"

namespace content {

// Registers the scene, the level templates, the zombie and effect templates. Safe to call more than once.
void RegisterGameplayContent();

// The scene's objects, for tests that build it without registering anything else.
void BuildGameplayScene(engine::World& world);

// Where the level's objects stand (world units).
inline constexpr float kDefenseTriggerRight = -2.6f;  // walkers strike the wall from here
inline constexpr engine::Vector3 kStartTargetPosition{2.0f, -1.2f, -1.2f};

}  // namespace content
