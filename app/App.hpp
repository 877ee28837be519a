// The program: command line, window, main loop, exit codes. main() only calls RunLastLine with the game's
// start-up.
#pragma once

#include "engine/platform/GameHooks.hpp"

namespace lastline {

// Runs the game whose start-up is `game`. Exit codes: 0 on a normal end (quit, or after --frames N), 1 when the
// game cannot start (no window, no renderer, a screenshot that could not be written), 2 for a bad command line,
// what the game asked for with Platform::Quit(code) (the auto-play bot's result), and 128 + the signal number when
// SIGTERM, SIGINT or SIGHUP stopped it (after saving).
int RunLastLine(int argc, char** argv, const engine::GameHooks& game);

}  // namespace lastline
