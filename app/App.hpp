// The program: command line, window, main loop, exit codes. main() only calls RunLastLine.
#pragma once

namespace lastline {

// Exit codes: 0 on a normal end (quit, or after --frames N), 1 when the game cannot start (no window, no
// renderer, a screenshot that could not be written), 2 for a bad command line.
int RunLastLine(int argc, char** argv);

}  // namespace lastline
