// The screens step of the start-up: registers the scenes of the screens around the levels (the level map with
// its check-in popup, the armory, the upgrade screen) and the tutorial system's template before the first scene
// and the persistent managers' popups are built.
#pragma once

#include "game/content/startup/GameStartup.hpp"

namespace content {

StartupStep ScreensStep();

}  // namespace content
