/*
 * Builds template copies where the template puts them and fetches pooled objects, giving null when
 * the builder, the pool manager or the pool is missing.
 */
#include "game/arsenal/ArsenalSpawn.hpp"

#include "engine/platform/Log.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace arsenal {
engine::GameObject* SpawnAsPlaced(const engine::Prefab& prefab) {
    if (!prefab.build) {
        engine::Log("Arsenal").warn("template '{}' has no builder", prefab.name);
        return nullptr;
    }
    engine::World& world = engine::World::Current();
    // Each BeginBuild needs its EndBuild, so the missing builder is dealt with before the pair
    // opens.
    world.BeginBuild();
    engine::GameObject* root = prefab.build(world);
    world.EndBuild();
    return root;
}

engine::GameObject* TakeFromPool(TheEnumManager::POOLING_OBJECT kind) {
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
    TheObjectPoolingManager::PoolingObject* pool = pools ? pools->GetObjectPooling(kind) : nullptr;
    return pool ? pool->GetObject() : nullptr;
}
}  // namespace arsenal
