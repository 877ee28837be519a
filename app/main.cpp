#include <SDL_main.h>

#include "app/App.hpp"

int main(int argc, char** argv) {
    return lastline::RunLastLine(argc, argv);
}
