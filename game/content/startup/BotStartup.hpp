// The bot step of the start-up: --autoplay gives the gameplay scene the bot, which ends the run when the level
// is over: it prints its one-line summary and exits 0 on victory, 1 on game over, 3 when the level has not ended
// after 30 minutes (real time; headless, the simulated clock). With --debug-mode, --arsenal plausible gives the
// level the arsenal a player would own on reaching it (see AutoPlayArsenal.hpp) instead of a new player's, which
// is how the balance table checks the later levels.
#pragma once

#include "game/content/startup/GameStartup.hpp"
#include "game/content/startup/LevelStartup.hpp"

namespace content {

inline constexpr const char* kOptionGroupBot = "Bot";

// Reads the level step's options (--debug-mode) and changes the record the level step writes (--arsenal).
StartupStep BotStep(LevelOptions& level);

}  // namespace content
