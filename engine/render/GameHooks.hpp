// What the game library tells the app: its own command-line options, the scene to start with, and what to do
// on lifecycle events (save the record; pause a running level). The game registers once, from a static
// initializer in any of its files (the app links the whole game library, so such a file is never dropped):
//
//   static const bool registered = engine::RegisterGameHooks({
//       .addOptions = [](CLI::App& cli) { cli.add_option("--level", g_level, "Start this level"); },
//       .firstScene = [] { return g_level ? std::string("Gameplay") : std::string("Menu"); },
//       .onLifecycle = [](engine::LifecycleEvent e) { TheDataManager::Instance()->SaveData(); },
//   });
#pragma once

#include <functional>
#include <string>

#include "engine/render/Lifecycle.hpp"

namespace CLI {
class App;
}

namespace engine {

class World;

// The options the app itself reads, for the game's hooks to consult.
struct AppOptions {
    bool headless = false;
    bool fullscreen = false;
    int width = 0, height = 0;  // --geometry; 0 when not given
    int frames = 0;             // --frames; 0: run until quit
    bool verbose = false;
    std::string dataDir;
    std::string screenshot;
};

struct GameHooks {
    // Adds the game's options to the command line (before parsing).
    std::function<void(CLI::App&)> addOptions;
    // After parsing and after the data folder, logging and the random seed are set up; before any scene. Return
    // an error message to stop with exit code 2 (a bad combination of options), or "" to go on.
    std::function<std::string(const AppOptions&)> configure;
    // After the World and the renderer exist: register scenes and templates, create persistent managers.
    std::function<void(World&)> start;
    // The name of the first scene; "" (or a scene that is not registered) starts an empty dark scene.
    std::function<std::string()> firstScene;
    // Focus lost, going to the background, quitting: always called on the main thread, between frames.
    std::function<void(LifecycleEvent)> onLifecycle;
};

// Returns true, so it can initialise a static. A second registration replaces the first (tests).
bool RegisterGameHooks(GameHooks hooks);
GameHooks& RegisteredGameHooks();

}  // namespace engine
