// The screens step of the start-up: registers the scenes of the screens around the levels (the upgrade screen)
// before the first scene is built.
#pragma once

#include "game/content/startup/GameStartup.hpp"

namespace content {

StartupStep ScreensStep();

}  // namespace content
