#include "game/services/TheObjectPoolingManager.hpp"

#include <utility>

TheObjectPoolingManager::PoolingObject TheObjectPoolingManager::PoolingObject::Make(TheEnumManager::POOLING_OBJECT kind,
                                                                                    engine::Prefab prefab,
                                                                                    int initialCount) {
    PoolingObject p;
    p.ePoollingObject = kind;
    p.objPrefab = std::move(prefab);
    p.LIST_POOL.resize(static_cast<size_t>(initialCount > 0 ? initialCount : 0));
    return p;
}

// A copy is built and deactivated inside one build, so it never wakes here: its Awake and OnEnable wait for the
// requester's activation. Made at the root, like any object of the scene, so it goes with the scene.
engine::GameObject* TheObjectPoolingManager::PoolingObject::CreateCopy() const {
    engine::World& world = engine::World::Current();
    world.BeginBuild();
    engine::GameObject* obj = world.Instantiate(objPrefab, kPoolPosition, 0);
    if (obj) obj->SetActive(false);
    world.EndBuild();
    return obj;
}

void TheObjectPoolingManager::PoolingObject::Init() {
    iTotalObject = static_cast<int>(LIST_POOL.size());
    for (auto& slot : LIST_POOL)
        slot = CreateCopy();
}

engine::GameObject* TheObjectPoolingManager::PoolingObject::GetObject() {
    for (int i = 0; i < iTotalObject && i < static_cast<int>(LIST_POOL.size()); ++i) {
        engine::Ref<engine::GameObject>& slot = LIST_POOL[static_cast<size_t>(i)];
        engine::GameObject* obj = slot.get();
        if (!obj) {
            // Someone destroyed a pooled object instead of deactivating it. Rather than hand out nothing, or an
            // object that is about to vanish, the slot gets a fresh copy.
            slot = CreateCopy();
            if (slot) return slot.get();
            continue;
        }
        if (!obj->activeInHierarchy()) return obj;
    }
    engine::GameObject* obj = CreateCopy();
    if (!obj) return nullptr;
    LIST_POOL.emplace_back(obj);
    iTotalObject = static_cast<int>(LIST_POOL.size());
    return obj;
}

TheObjectPoolingManager::PoolingObject* TheObjectPoolingManager::GetObjectPooling(TheEnumManager::POOLING_OBJECT kind) {
    for (PoolingObject& p : LIST_POOLING_OBECJT)
        if (p.ePoollingObject == kind) return &p;
    return nullptr;
}

void TheObjectPoolingManager::Awake() {
    if (!RegisterInstance(this)) return;  // a live pool manager already serves this scene
    iTotalObjectPooling = static_cast<int>(LIST_POOLING_OBECJT.size());
    for (PoolingObject& p : LIST_POOLING_OBECJT)
        p.Init();
}
