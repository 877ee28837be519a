// The World owns every GameObject of the running game, persistent ones included, and
// runs the frame. There is one current World; the app makes it at start-up and tests
// make one per fixture. Section index of World.cpp:
//   objects and slots · activation and lifecycle · builds and Instantiate ·
//   destroy · scenes · timers · routines · the frame
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class Physics2D;

// A template of objects ("prefab"): a builder that creates the objects and wires their
// fields. Instantiate runs it, places the root, then wakes what it made.
struct Prefab {
    std::string name;
    std::function<GameObject*(World&)> build;
};

// What a second registration of a name does: it is refused (an error names both registrants, the first one
// stays) unless the caller asks to replace. The same registration made again from the same place (content
// registered once per start, or per test) is not a second registrant and quietly takes the newer builder.
enum class Registration { KeepFirst, Replace };

// Hooks the other engine modules fill; the frame calls them at their place in the order.
struct FrameHooks {
    std::function<void()> pollInput;
    std::function<void()> uiDispatch;
    std::function<void()> animate;
    std::function<void()> render;
    std::function<void()> endOfFrame;  // after destroys and the scene change (input ownership release)
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // --- objects -----------------------------------------------------------
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    bool IsAlive(ObjectId id) const;
    GameObject* Get(ObjectId id) const;
    // The first loaded object with this name (roots first, then depth-first).
    GameObject* Find(std::string_view name) const;
    const std::vector<Transform*>& RootTransforms() const { return _roots; }
    std::vector<Transform*>& RootTransformsMutable() { return _roots; }
    size_t objectCount() const { return _liveObjects; }

    // Deferred: the object reads as destroyed at once and is removed at the end of the frame.
    void Destroy(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);

    // --- templates ---------------------------------------------------------
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation = 0, GameObject* parent = nullptr);
    // While a build is open, new objects and components do not wake; closing the
    // outermost build wakes everything it made, in creation order.
    void BeginBuild();
    void EndBuild();
    bool building() const { return _buildDepth > 0; }

    // --- scenes ------------------------------------------------------------
    static void RegisterScene(const std::string& name, std::function<void(World&)> builder);
    static bool IsSceneRegistered(std::string_view name);
    // True when `prefab` is now the template of its name; false when refused (see Registration).
    static bool RegisterPrefab(Prefab prefab, Registration how = Registration::KeepFirst,
                               std::source_location where = std::source_location::current());
    // Where a source location reads short in a log line: "game/content/gameplay/Arsenal.cpp:120".
    static std::string Registrant(const std::source_location& where);
    static const Prefab* FindPrefab(std::string_view name);
    // Acts at the end of the frame. False (and a log line) if no such scene is registered.
    bool LoadScene(std::string_view name);
    // Builds a scene at once (start-up and tests).
    bool LoadSceneNow(std::string_view name);
    const std::string& activeScene() const { return _activeScene; }
    bool sceneChangePending() const { return !_pendingScene.empty(); }

    // --- the frame -----------------------------------------------------------
    // One frame of `unscaledDelta` real seconds, in the order written in World.cpp.
    void RunFrame(float unscaledDelta);
    FrameHooks& hooks() { return _hooks; }
    Physics2D& physics() { return *_physics; }

    // Used by Transform and GameObject; not for game code.
    void Reparent(GameObject& obj, GameObject* newParent);
    void SetActive(GameObject& obj, bool active);
    void RegisterComponent(Component& c);
    void ComponentEnabledChanged(Component& c);
    void AddTimer(Component& owner, InvokeKey key, std::function<void()> fn, float delay, float interval);
    void AddTimer(Component& owner, InvokeKey key, void (*call)(Component&, const InvokeKey&), float delay,
                  float interval);
    void CancelTimers(const Component& owner, const InvokeKey* key);
    bool HasTimer(const Component& owner, const InvokeKey& key) const;
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(const Component& owner);
    void StopRoutinesOfObject(const GameObject& obj);
    size_t routineCount() const;
    size_t timerCount() const;

private:
    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint32_t generation = 0;
    };
    struct Timer {
        Component* owner;
        InvokeKey key;
        std::function<void()> fn;                              // a named timer's work
        void (*call)(Component&, const InvokeKey&) = nullptr;  // or a method's, held in the key
        float remaining;
        float interval;  // < 0: one-shot
        bool dead = false;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint64_t id = 0;
        bool running = false;
        bool stopped = false;
    };

    void WakeObject(GameObject& g);
    void RefreshActive(GameObject& root);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
    // Lists RefreshActive reuses so that pooled objects going on and off cost no allocation once warm. One pair per
    // depth: an OnEnable/OnDisable may switch other objects while the outer call still walks its own lists. A deque
    // keeps the outer pairs where they are when a deeper one is added.
    struct ActiveScratch {
        std::vector<GameObject*> subtree, changed;
    };
    std::deque<ActiveScratch> _activeScratch;
    size_t _activeDepth = 0;
    void FlushDestroys();
    // Removal in three steps, so that a frame's whole batch leaves each sibling list in one pass: callbacks
    // (returns the ids of the subtree), then every root of the batch is taken out of its list, then the slots
    // are freed.
    std::vector<ObjectId> RunRemovalCallbacks(GameObject& root);
    void UnlinkAll(const std::vector<GameObject*>& roots);
    void FreeSlots(const std::vector<ObjectId>& ids);
    std::vector<Transform*>& SiblingsOf(Transform& t) { return t._parent ? t._parent->_children : _roots; }
    void ApplySceneChange();
    void BuildScene(const std::string& name);
    void RunStarts();
    void RunTimers();
    void RunRoutines();
    bool ResumeRoutine(size_t index);
    void FreeRoutine(RoutineEntry& e);
    void CompactRegistries();
    void KillComponentWork(GameObject& obj);

    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    size_t _liveObjects = 0;
    std::vector<Transform*> _roots;
    std::vector<Component*> _components;  // creation order; null where removed
    bool _componentsHaveHoles = false;
    bool _startsPending = false;  // a component was enabled that has not started yet
    std::vector<GameObject*> _pendingDestroy;
    int _buildDepth = 0;
    std::vector<ObjectId> _built;
    std::vector<Timer> _timers;  // by index: a callback may add timers (and move the list) while one runs
    std::vector<RoutineEntry> _routines;
    uint64_t _nextRoutineId = 1;
    std::string _activeScene;
    std::string _pendingScene;
    FrameHooks _hooks;
    std::unique_ptr<Physics2D> _physics;
    float _fixedAccumulator = 0;
};

// Shorthands for the current World, in the words game code uses.
inline void Destroy(GameObject* obj) {
    if (obj) World::Current().Destroy(obj);
}
inline void DontDestroyOnLoad(GameObject* obj) {
    World::Current().DontDestroyOnLoad(obj);
}
inline GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation = 0,
                               GameObject* parent = nullptr) {
    return World::Current().Instantiate(prefab, position, rotation, parent);
}
inline GameObject* FindObject(std::string_view name) {
    return World::Current().Find(name);
}

}  // namespace engine
