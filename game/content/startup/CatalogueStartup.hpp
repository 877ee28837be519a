// The catalogue step of the start-up: before anything is built, the item catalogue under assets/Data must allow a
// level to be played and won (a default gun, a default defense line, the victory's rewards). A catalogue that does
// not is damaged data the game cannot play around: it refuses to start with one line naming the file and the
// field, exit code 2, and in a window run a dialog that says so too.
#pragma once

#include "game/content/startup/GameStartup.hpp"

namespace content {

StartupStep CatalogueStep();

}  // namespace content
