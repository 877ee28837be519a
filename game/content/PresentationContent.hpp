// The scene data of the menu, the popup canvas and the popups shared by every screen, and the persistent
// managers every scene starts with. RegisterPresentationContent registers the "Menu" scene and the black
// background camera's template; it is called once at start-up (and by tests).
#pragma once

#include <functional>

#include "game/services/TheUiManager.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

void RegisterPresentationContent();

// The managers that live for the whole run: the data managers, the scene and popup manager with its popup canvas
// and every popup, the sound and the music managers. Each scene that can be the first one builds them; a
// manager that meets a live one (the menu built again after a reset) removes its own object when it wakes.
void BuildPersistentManagers(engine::World& world);

// The screens of later issues fill their popup's root object on the popup canvas through here (the victory,
// game-over, reward, check-in and wallet popups). A builder receives the inactive root, stretched over the canvas.
using PopupBuilder = std::function<void(engine::GameObject* root)>;
void RegisterPopupBuilder(TheUiManager::POP_UP popup, PopupBuilder builder);

// Builders of this file's popups, on a given root (tests build them alone).
void BuildSettingPopup(engine::GameObject* root);
void BuildPausePopup(engine::GameObject* root);
void BuildNotePopup(engine::GameObject* root);
void BuildAboutPopup(engine::GameObject* root);
void BuildRatePopup(engine::GameObject* root);
void BuildLoadingCover(engine::GameObject* root);
// A gem counter (gem icon and value) under `parent`, centred at `pos`.
engine::GameObject* BuildGemBoard(engine::GameObject* parent, engine::Vector2 pos);

// The menu scene's own objects (camera, animated background, logo, loading bar, buttons); the scene builder
// adds the persistent managers first.
void BuildMenuScene(engine::World& world);

}  // namespace content
