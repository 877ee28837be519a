#include "game/services/TheObjectPoolingManager.hpp"

#include <cstddef>
#include <string>
#include <utility>

#include "engine/platform/Log.hpp"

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

namespace {
void RefuseSecondEntry(TheEnumManager::POOLING_OBJECT kind, const std::string& first, const std::string& second) {
    engine::Log("Pool").error("pool {}: a second entry with template '{}' refused; the one with '{}' stays",
                              TheEnumManager::ToName(kind), second, first);
}
}  // namespace

bool TheObjectPoolingManager::AddPooling(TheEnumManager::POOLING_OBJECT kind, const engine::Prefab& prefab, int count,
                                         engine::Registration how) {
    if (PoolingObject* existing = GetObjectPooling(kind)) {
        if (how == engine::Registration::KeepFirst) {
            RefuseSecondEntry(kind, existing->objPrefab.name, prefab.name);
            return false;
        }
        *existing = PoolingObject::Make(kind, prefab, count);
        return true;
    }
    LIST_POOLING_OBECJT.push_back(PoolingObject::Make(kind, prefab, count));
    return true;
}

void TheObjectPoolingManager::Awake() {
    if (!RegisterInstance(this)) return;  // a live pool manager already serves this scene
    // Entries the scene wrote into the list itself follow the same rule as AddPooling: the first of a kind serves.
    for (size_t i = 0; i < LIST_POOLING_OBECJT.size(); ++i) {
        const PoolingObject& entry = LIST_POOLING_OBECJT[i];
        for (size_t j = 0; j < i; ++j) {
            if (LIST_POOLING_OBECJT[j].ePoollingObject != entry.ePoollingObject) continue;
            RefuseSecondEntry(entry.ePoollingObject, LIST_POOLING_OBECJT[j].objPrefab.name, entry.objPrefab.name);
            LIST_POOLING_OBECJT.erase(LIST_POOLING_OBECJT.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
            break;
        }
    }
    iTotalObjectPooling = static_cast<int>(LIST_POOLING_OBECJT.size());
    for (PoolingObject& p : LIST_POOLING_OBECJT)
        p.Init();
}
