// Builds a character or gun from its rig file (assets/sprites/<folder>/rig.json): one child object per part at
// its rest pose, each with its sprite, drawn in the rig's order above `baseOrder`. Parts marked hidden start
// inactive. Slots and points become bare child transforms of their part, so the game can hang things on them.
#pragma once

#include <map>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace arsenal_content {

struct BuiltRig {
    engine::GameObject* root = nullptr;  // the part "root", under the object given
    std::map<std::string, engine::GameObject*> parts;
    std::map<std::string, engine::GameObject*> anchors;  // slots and points by name
    engine::GameObject* Part(const std::string& name) const;
    engine::GameObject* Anchor(const std::string& name) const;
};

// `folder` is the resource folder of the rig ("sprites/characters/soldier"). A missing or broken rig file
// leaves the object bare (logged).
BuiltRig BuildRig(engine::World& world, engine::GameObject& owner, const std::string& folder, int baseOrder);

}  // namespace arsenal_content
