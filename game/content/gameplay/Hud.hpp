// The gameplay HUD: the controller's bars and buttons, the weapon bar and the support panel (see the .cpp).
#pragma once

#include <vector>

#include "engine/core/World.hpp"

class ButtonChooseWeapon;
class TheSupportManager;

namespace content {

struct Hud {
    std::vector<ButtonChooseWeapon*> slots;
    engine::GameObject* weaponPanel = nullptr;
    engine::GameObject* supportPanel = nullptr;
    engine::GameObject* reload = nullptr;
    engine::GameObject* pause = nullptr;
    engine::GameObject* toggle = nullptr;
};

// Builds the HUD canvas; wires the scene's gameplay controller (found by its object's name) when there is one.
Hud BuildHud(engine::World& world, TheSupportManager* supports);

}  // namespace content
