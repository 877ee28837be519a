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

// Asks the main loop to end after the current frame (also posts SDL_QUIT when SDL's events are running).
void Quit();
bool QuitRequested();
// Forgets a quit request (tests that run several loops in one process).
void ClearQuitRequest();

// Replaces the system opener, so tests record URLs instead of opening them; an empty function restores it.
void SetUrlOpenerForTests(std::function<bool(std::string_view)> opener);

}  // namespace engine::Platform
