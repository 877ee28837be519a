// What the game asks of the operating system beyond files: its version, handing a link (web, store, mail) to
// the system, and a request to quit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::Platform {

// The game's version, "major.minor.patch".
std::string Version();

// Hands `url` to the system (browser, mail program, store) through SDL_OpenURL; false if that failed.
// With the dummy video driver (tests, --headless) nothing is opened and false is returned, unless a test
// opener is installed. Only the scheme is logged: a link's query may carry account data.
bool OpenURL(std::string_view url);

// Asks the main loop to end after the current frame (also posts SDL_QUIT when SDL's events are running), the
// program then ending with `exitCode` after the usual teardown (saves, then every object removed).
void Quit(int exitCode = 0);
bool QuitRequested();
int QuitExitCode();
// Forgets a quit request and a caught signal (tests that run several loops in one process).
void ClearQuitRequest();

// Catches SIGTERM, SIGINT and SIGHUP (in place of SDL's handlers): the main loop then ends as for a quit, saving
// on the way out, and the program's status is 128 + the signal number. Call before SDL starts.
void InstallTerminationHandlers();
// The signal caught, or 0.
int TerminationSignal();

// Tells the player something went wrong in a system dialog, for a window run that cannot start; nothing with the
// dummy video driver (headless runs and tests, where the message goes to the console and the log).
void ShowErrorDialog(const std::string& title, const std::string& message);

// Replaces the system opener, so tests record URLs instead of opening them; an empty function restores it.
void SetUrlOpenerForTests(std::function<bool(std::string_view)> opener);

}  // namespace engine::Platform
