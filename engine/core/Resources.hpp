// Assets by resource path, as the game names them ("Levels/Configs/Level_7",
// "Sounds/ui_click_next"). A type becomes loadable by giving it
//     static std::unique_ptr<T> LoadResource(std::string_view resourcePath);
// which returns null when the file is missing, and logs one line naming the file and
// the field (then returns null) when it is malformed. Loaded assets are cached and keep
// their address for the life of the process (or until UnloadAll), and they are mutable,
// as authored assets are in memory: the catalogue ties its live entries to them.
// Templates ("prefabs") are found by name among the registered builders.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.hpp"

namespace engine {

class Resources {
public:
    template <class T>
    static T* Load(std::string_view path) {
        auto& cache = Cache<T>();
        std::string key(path);
        if (auto it = cache.find(key); it != cache.end()) return it->second.get();
        std::unique_ptr<T> loaded = T::LoadResource(path);
        if (!loaded) return nullptr;  // missing or malformed: asked again next time
        T* raw = loaded.get();
        cache.emplace(std::move(key), std::move(loaded));
        return raw;
    }

    // Drops every cached asset (tests that change asset files between cases).
    static void UnloadAll();

private:
    template <class T>
    static std::unordered_map<std::string, std::unique_ptr<T>>& Cache() {
        static auto* cache = [] {
            auto* c = new std::unordered_map<std::string, std::unique_ptr<T>>();
            Clearers().push_back([c] { c->clear(); });
            return c;
        }();
        return *cache;
    }
    static std::vector<std::function<void()>>& Clearers();
};

// Templates are registered builders, not files: Load<Prefab> finds one by name.
template <>
inline Prefab* Resources::Load<Prefab>(std::string_view path) {
    return const_cast<Prefab*>(World::FindPrefab(path));
}

}  // namespace engine
