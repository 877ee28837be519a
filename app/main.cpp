/*
 * Starts the game; SDL_main.h may rename main on some platforms, so keep its argc/argv signature.
 */
#include <SDL_main.h>

#include "app/App.hpp"
#include "game/content/startup/GameStartup.hpp"

int main(int argc, char** argv) {
    return lastline::RunLastLine(argc, argv, content::GameStartup());
}
