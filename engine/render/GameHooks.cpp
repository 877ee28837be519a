/*
 * Holds one GameHooks, built on first call, so static initializers may register early.
 */
#include "engine/render/GameHooks.hpp"

namespace engine {

GameHooks& RegisteredGameHooks() {
    static GameHooks hooks;
    return hooks;
}

bool RegisterGameHooks(GameHooks hooks) {
    RegisteredGameHooks() = std::move(hooks);
    return true;
}

}  // namespace engine
