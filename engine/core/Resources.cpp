/*
 * Holds one clearing callback per cached asset type, registered by its first Load, for UnloadAll.
 */
#include "engine/core/Resources.hpp"

namespace engine {

std::vector<std::function<void()>>& Resources::Clearers() {
    static std::vector<std::function<void()>> clearers;
    return clearers;
}

void Resources::UnloadAll() {
    for (auto& clear : Clearers())
        clear();
}

}  // namespace engine
