// How the game starts inside the app: one ordered list of start-up steps. Each step may add command-line options,
// check them once parsed, register and build what it needs before the first scene, ask for a first scene, and
// act on the app's lifecycle events. The app calls each hook once, and each hook runs the steps in list order
// (so --help lists the options in that order too):
//
//   1 services      installs the live game services, through which every later step and subsystem asks
//   2 catalogue     refuses to start (exit 2) when the item catalogue cannot make a level winnable
//   3 presentation  the menu, the persistent managers' popups, --popup; saves the record on focus loss, on going
//                   to the background and at quit
//   4 screens       the scenes of the screens around the levels (the level map and its check-in popup, the
//                   upgrade screen)
//   5 level         the gameplay content, --level, --difficulty, --debug-mode; pauses a running level on focus
//                   loss and on going to the background
//   6 bot           --autoplay, --arsenal
//   7 online        --api-url, --api-ca; installs the HTTP client and the credential store when there is an
//                   account service
//
// The first scene is the menu unless a step asks for another (the last one that asks wins: --level asks for
// Gameplay).
#pragma once

#include <functional>
#include <string>

#include "engine/platform/GameHooks.hpp"

namespace content {

struct StartupStep {
    std::function<void(CLI::App&)> addOptions;
    // "" to go on, or a message that stops the app with exit code 2.
    std::function<std::string(const engine::AppOptions&)> configure;
    std::function<void(engine::World&)> start;
    // A scene name to start with, or "" for no opinion.
    std::function<std::string()> firstScene;
    std::function<void(engine::LifecycleEvent)> onLifecycle;
};

// The hooks the app takes, running the steps above in order.
engine::GameHooks GameStartup();

}  // namespace content
