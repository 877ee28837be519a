// What the game tells the app: its own command-line options, the scene to start with, and what to do on
// lifecycle events (save the record; pause a running level). The game hands the app one GameHooks from its
// start-up list (content::GameStartup()), and main() passes it to the app, which calls the hooks in this order:
// addOptions (before parsing), configure (after parsing, the data folder, the log and the seed), start (once the
// World and the renderer exist), firstScene; onLifecycle between frames.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Lifecycle.hpp"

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

// The groups --help lists, in this order: the app's own (the window, then how the run goes) first, then the
// game's, which name their groups themselves.
inline constexpr const char* kOptionGroupWindow = "Window";
inline constexpr const char* kOptionGroupRun = "Run";

struct GameHooks {
    // Adds the game's options to the command line (before parsing), after the app's own.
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

}  // namespace engine
