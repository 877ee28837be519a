// Copies of templates, and objects from the scene's pools. Copies that stay where the template puts them (defense
// lines, home fires, the lightning bolt), unlike Instantiate, which moves the copy to a given place.
#pragma once

#include "engine/core/World.hpp"
#include "game/core/TheEnumManager.hpp"

namespace arsenal {
engine::GameObject* SpawnAsPlaced(const engine::Prefab& prefab);
// A free object of a pooled kind (inactive, to be placed and shown); none when the scene has no such pool.
engine::GameObject* TakeFromPool(TheEnumManager::POOLING_OBJECT kind);
}  // namespace arsenal
