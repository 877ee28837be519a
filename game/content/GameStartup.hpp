// How the game starts inside the app: the game's command-line options, what to register before the first scene,
// which scene comes first, and what to do on the app's lifecycle events. The app takes one set of hooks; the
// game's subsystems each add a part here (from a static initializer), and the parts run in the order they were
// added. The presentation part registers the menu, opens --popup, and saves the record on focus loss, on going
// to the background and at quit.
#pragma once

#include <functional>
#include <string>

#include "engine/render/GameHooks.hpp"

namespace content {

struct StartupPart {
    std::function<void(CLI::App&)> addOptions;
    // "" to go on, or a message that stops the app with exit code 2.
    std::function<std::string(const engine::AppOptions&)> configure;
    std::function<void(engine::World&)> start;
    // A scene name to start with, or "" for no opinion (then the menu); the last part with an opinion wins.
    std::function<std::string()> firstScene;
    std::function<void(engine::LifecycleEvent)> onLifecycle;
};

// Returns true, so it can initialise a static.
bool AddStartupPart(StartupPart part);

// What the game does on a lifecycle event whatever the parts add: save the player record when focus goes, when
// the app goes to the background (a phone may kill it there without another word) and at quit.
void SaveOnLifecycle(engine::LifecycleEvent e);

// --popup: the popup named (a popup kind, or "note:<note>") opens over the first scene once it runs.
struct PopupOption {
    std::string name;
    // "" when the name is known, else the complaint.
    static std::string Check(const std::string& name);
};

}  // namespace content
