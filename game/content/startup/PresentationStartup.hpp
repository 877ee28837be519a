// The presentation step of the start-up: registers the menu and the persistent managers' popups, opens the popup
// --popup names over the first scene, and saves the player record on focus loss, on going to the background and
// at quit.
#pragma once

#include <string>

#include "game/content/startup/GameStartup.hpp"

namespace content {

StartupStep PresentationStep();

// What the game does on a lifecycle event: save the player record when focus goes, when the app goes to the
// background (a phone may kill it there without another word) and at quit.
void SaveOnLifecycle(engine::LifecycleEvent e);

// --popup: the popup named (a popup kind, or "note:<note>") opens over the first scene once it runs.
struct PopupOption {
    std::string name;
    // "" when the name is known, else the complaint.
    static std::string Check(const std::string& name);
};

}  // namespace content
