/*
 * Keeps one process-wide pointer behind Services(); while it is null, g_quiet answers, so callers
 * need no check.
 */
#include "game/core/GameServices.hpp"

namespace {
QuietServices g_quiet;
GameServices* g_installed = nullptr;
}  // namespace

GameServices& Services() {
    return g_installed ? *g_installed : g_quiet;
}

GameServices* InstallServices(GameServices* services) {
    GameServices* previous = g_installed;
    g_installed = services;
    return previous;
}
