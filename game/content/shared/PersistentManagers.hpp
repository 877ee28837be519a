// The managers that live for the whole run and the popup canvas they carry, built by every scene that can be the
// first one (the menu, or a level started from the command line). RegisterSharedContent registers what they
// need before the first scene (the black background camera's template).
#pragma once

#include <functional>

#include "game/services/TheUiManager.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

void RegisterSharedContent();

// The data managers, the scene and popup manager with its popup canvas and every popup, the sound and the music
// managers, the account client. A manager that meets a live one (the menu built again after a reset) removes
// its own object when it wakes.
void BuildPersistentManagers(engine::World& world);

// The popups of the scenes fill their root object on the popup canvas through here (the end-of-level popups,
// the check-in popup, later the wallet popup). A builder receives the inactive root, stretched over the canvas. The
// popups every screen shares (SharedPopups.hpp) are built without it.
using PopupBuilder = std::function<void(engine::GameObject* root)>;
void RegisterPopupBuilder(TheUiManager::POP_UP popup, PopupBuilder builder);

}  // namespace content
