#include "engine/core/World.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <unordered_map>

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/platform/Log.hpp"

namespace engine {

namespace {
World* g_current = nullptr;
// Generations come from one process-wide counter, so an id kept from an earlier World
// (a test fixture, a static Instance) never matches an object of a later one.
uint32_t g_nextGeneration = 1;
uint32_t NextGeneration() {
    if (g_nextGeneration == 0) g_nextGeneration = 1;
    return g_nextGeneration++;
}

struct Registries {
    std::unordered_map<std::string, std::function<void(World&)>> scenes;
    std::unordered_map<std::string, Prefab> prefabs;
    std::unordered_map<std::string, std::string> prefabRegistrants;  // name -> "file:line" of its registration
};
Registries& registries() {
    static Registries r;
    return r;
}
}  // namespace

bool IsAlive(ObjectId id) {
    return g_current && g_current->IsAlive(id);
}
ObjectId ObjectIdOf(const GameObject* obj) {
    return obj->id();
}
ObjectId ObjectIdOf(const Component* component) {
    return component->gameObject().id();
}

void Time::Reset() {
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_fixedDeltaTime = 0.02f;
    s_timeScale = 1;
    s_time = s_unscaledTime = 0;
    s_frameCount = 0;
    s_inFixedStep = false;
}

World::World() : _physics(std::make_unique<Physics2D>(*this)) {
    assert(!g_current && "Only one World may exist at a time: destroy the old one first");
    g_current = this;
    Time::Reset();
}

World::~World() {
    // Remove everything as Destroy would, so components get OnDisable and OnDestroy.
    for (Transform* t : std::vector<Transform*>(_roots))
        Destroy(&t->gameObject());
    FlushDestroys();
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
    _timers.clear();
    g_current = nullptr;
}

World& World::Current() {
    assert(g_current && "No World exists: create an engine::World first");
    return *g_current;
}
World* World::CurrentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------------------
// objects and slots

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.generation = NextGeneration();
    slot.obj = std::make_unique<GameObject>(*this, std::move(name), ObjectId{index, slot.generation});
    GameObject* obj = slot.obj.get();
    ++_liveObjects;
    // Straight into its parent's list: passing through the roots would cost a search of every root for each
    // part of every character a level builds.
    if (parent) {
        obj->transform()._parent = &parent->transform();
        parent->transform()._children.push_back(&obj->transform());
        obj->_activeInHierarchy = parent->_activeInHierarchy;
    } else {
        _roots.push_back(&obj->transform());
    }
    if (_buildDepth > 0) {
        _built.push_back(obj->id());
        obj->_awaitingWake = true;
    }
    return obj;
}

bool World::IsAlive(ObjectId id) const {
    if (id.index >= _slots.size()) return false;
    const Slot& s = _slots[id.index];
    return s.generation == id.generation && s.obj && !s.obj->_destroyed;
}

GameObject* World::Get(ObjectId id) const {
    return IsAlive(id) ? _slots[id.index].obj.get() : nullptr;
}

GameObject* World::Find(std::string_view name) const {
    std::vector<const Transform*> stack;
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        GameObject& g = t->gameObject();
        if (!g._destroyed && g.name() == name) return &g;
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

void World::Reparent(GameObject& obj, GameObject* newParent) {
    Transform& t = obj.transform();
    // Looked for from both ends at once: the object moved is most often the one just made (a template's root
    // put under its parent), last in its list, or the first child of a loop that moves them all, so building a
    // scene stays linear in its objects and no move searches a whole list of siblings.
    auto& oldList = SiblingsOf(t);
    for (size_t front = 0, back = oldList.size(); front < back; ++front, --back) {
        if (oldList[back - 1] == &t) {
            oldList.erase(oldList.begin() + static_cast<std::ptrdiff_t>(back - 1));
            break;
        }
        if (oldList[front] == &t) {
            oldList.erase(oldList.begin() + static_cast<std::ptrdiff_t>(front));
            break;
        }
    }
    t._parent = newParent ? &newParent->transform() : nullptr;
    (t._parent ? t._parent->_children : _roots).push_back(&t);
    t.InvalidateWorld();
    RefreshActive(obj);
}

// ---------------------------------------------------------------------------
// activation and lifecycle
//
// activeInHierarchy is cached on every object and recomputed for a subtree whenever an
// active flag or a parent changes. The callbacks run after all flags of the subtree are
// set, over a snapshot of the subtree, so a callback that reparents, activates or
// destroys something cannot derail the walk.

void World::SetActive(GameObject& obj, bool active) {
    if (obj._activeSelf == active) return;
    obj._activeSelf = active;
    RefreshActive(obj);
}

void World::RefreshActive(GameObject& root) {
    if (_activeScratch.size() <= _activeDepth) _activeScratch.emplace_back();
    ActiveScratch& scratch = _activeScratch[_activeDepth];
    struct Depth {
        size_t& d;
        ~Depth() { --d; }
    } depth{++_activeDepth};
    std::vector<GameObject*>& subtree = scratch.subtree;
    std::vector<GameObject*>& changed = scratch.changed;
    subtree.clear();
    changed.clear();
    CollectSubtree(root, subtree);
    for (GameObject* g : subtree) {
        Transform* p = g->transform().parent();
        bool now = g->_activeSelf && (!p || p->gameObject()._activeInHierarchy);
        if (now != g->_activeInHierarchy) {
            g->_activeInHierarchy = now;
            changed.push_back(g);
        }
    }
    if (_buildDepth > 0) return;  // a build wakes (or not) when it closes
    for (GameObject* g : changed) {
        if (g->_destroyed) continue;
        if (g->_activeInHierarchy) {
            WakeObject(*g);
        } else {
            StopRoutinesOfObject(*g);
            for (size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                if (c->_enabledCalled) {
                    c->_enabledCalled = false;
                    c->RefreshTicking();
                    c->OnDisable();
                }
            }
        }
    }
}

void World::WakeObject(GameObject& g) {
    // Index loop: a callback may add components to this very object.
    for (size_t i = 0; i < g._components.size(); ++i) {
        Component* c = g._components[i].get();
        if (g._destroyed || !g._activeInHierarchy) return;
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        if (c->_enabled && !c->_enabledCalled && !g._destroyed && g._activeInHierarchy) {
            c->_enabledCalled = true;
            c->RefreshTicking();
            if (!c->_started) _startsPending = true;
            c->OnEnable();
        }
    }
}

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    size_t start = out.size();
    out.push_back(&root);
    for (size_t i = start; i < out.size(); ++i)
        for (Transform* c : out[i]->transform().children())
            out.push_back(&c->gameObject());
}

void World::RegisterComponent(Component& c) {
    c._registryIndex = static_cast<int>(_components.size());
    _components.push_back(&c);
    if (_buildDepth > 0) {
        // An object made before the build but given components during it must wake with the build too. A flag,
        // not a search of the list: a build that makes a level's pools lists tens of thousands of objects.
        GameObject& g = c.gameObject();
        if (!g._awaitingWake) {
            _built.push_back(g.id());
            g._awaitingWake = true;
        }
        return;
    }
    if (c.gameObject()._activeInHierarchy && !c.gameObject()._destroyed) {
        c._awoken = true;
        c.Awake();
        if (c._enabled && !c._enabledCalled && c.gameObject()._activeInHierarchy && !c.gameObject()._destroyed) {
            c._enabledCalled = true;
            c.RefreshTicking();
            if (!c._started) _startsPending = true;
            c.OnEnable();
        }
    }
}

void World::ComponentEnabledChanged(Component& c) {
    GameObject& g = c.gameObject();
    if (_buildDepth > 0 || g._destroyed || !g._activeInHierarchy || !c._awoken) return;
    if (c._enabled && !c._enabledCalled) {
        c._enabledCalled = true;
        c.RefreshTicking();
        if (!c._started) _startsPending = true;
        c.OnEnable();
    } else if (!c._enabled && c._enabledCalled) {
        c._enabledCalled = false;
        c.RefreshTicking();
        c.OnDisable();
    }
}

// ---------------------------------------------------------------------------
// builds and Instantiate

void World::BeginBuild() {
    ++_buildDepth;
}

void World::EndBuild() {
    assert(_buildDepth > 0 && "EndBuild without BeginBuild");
    if (--_buildDepth > 0) return;
    std::vector<ObjectId> built;
    built.swap(_built);
    for (ObjectId id : built)
        if (GameObject* g = Get(id)) g->_awaitingWake = false;
    for (ObjectId id : built)
        if (GameObject* g = Get(id); g && g->_activeInHierarchy) WakeObject(*g);
}

GameObject* World::Instantiate(const Prefab& prefab, Vector3 position, float rotation, GameObject* parent) {
    if (!prefab.build) {
        Log("World").error("template '{}' has no builder", prefab.name);
        return nullptr;
    }
    BeginBuild();
    GameObject* root = prefab.build(*this);
    if (root) {
        if (parent) root->transform().SetParent(&parent->transform(), false);
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    }
    EndBuild();
    return root && !root->_destroyed ? root : nullptr;
}

// ---------------------------------------------------------------------------
// destroy

void World::KillComponentWork(GameObject& obj) {
    StopRoutinesOfObject(obj);
    for (auto& c : obj._components)
        CancelTimers(*c, nullptr);
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->_destroyed) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(*obj, subtree);
    for (GameObject* g : subtree) {
        g->_destroyed = true;
        for (auto& c : g->_components) {
            c->_objectDestroyed = true;
            c->RefreshTicking();
        }
        KillComponentWork(*g);
    }
    _pendingDestroy.push_back(obj);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj;
    while (root->transform().parent())
        root = &root->transform().parent()->gameObject();
    root->_persistent = true;
}

void World::FlushDestroys() {
    // OnDisable and OnDestroy may destroy more; keep going until nothing is pending.
    while (!_pendingDestroy.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(_pendingDestroy);
        std::vector<GameObject*> roots;
        std::vector<ObjectId> ids;
        for (GameObject* g : batch) {
            std::vector<ObjectId> subtree = RunRemovalCallbacks(*g);
            // An object whose parent goes too (destroyed first, its parent after) leaves at once, so that the
            // parent's removal no longer finds it in its subtree and calls nobody twice.
            const Transform* parent = g->transform().parent();
            if (parent && parent->gameObject()._destroyed) {
                UnlinkAll({g});
                FreeSlots(subtree);
                continue;
            }
            roots.push_back(g);
            ids.insert(ids.end(), subtree.begin(), subtree.end());
        }
        UnlinkAll(roots);
        FreeSlots(ids);
    }
}

std::vector<ObjectId> World::RunRemovalCallbacks(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<ObjectId> ids;
    ids.reserve(subtree.size());
    for (GameObject* g : subtree)
        ids.push_back(g->id());
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->RefreshTicking();
                c->OnDisable();
            }
        }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->_awoken) c->OnDestroy();
        }
    return ids;
}

void World::UnlinkAll(const std::vector<GameObject*>& roots) {
    // One pass per sibling list rather than one search per object: a scene change removes thousands of roots
    // from one list, which one search each would make quadratic.
    std::vector<std::vector<Transform*>*> lists;
    for (GameObject* root : roots) {
        // A callback may have removed part of the tree already; detach what is left.
        if (!root || _slots[root->id().index].obj.get() != root) continue;
        Transform& t = root->transform();
        if (t._unlinking) continue;
        t._unlinking = true;
        lists.push_back(&SiblingsOf(t));
    }
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (std::vector<Transform*>* list : lists)
        std::erase_if(*list, [](const Transform* t) { return t->_unlinking; });
    for (GameObject* root : roots) {
        if (!root || _slots[root->id().index].obj.get() != root) continue;
        Transform& t = root->transform();
        if (!t._unlinking) continue;
        t._unlinking = false;
        t._parent = nullptr;
        t.InvalidateWorld();
    }
}

void World::FreeSlots(const std::vector<ObjectId>& ids) {
    for (ObjectId id : ids) {
        Slot& s = _slots[id.index];
        if (s.generation != id.generation || !s.obj) continue;
        for (auto& c : s.obj->_components) {
            CancelTimers(*c, nullptr);
            if (c->_registryIndex >= 0) {
                _components[static_cast<size_t>(c->_registryIndex)] = nullptr;
                _componentsHaveHoles = true;
            }
        }
        s.obj->transform()._children.clear();
        s.obj.reset();
        s.generation = 0;
        _freeSlots.push_back(id.index);
        --_liveObjects;
    }
}

// ---------------------------------------------------------------------------
// scenes

void World::RegisterScene(const std::string& name, std::function<void(World&)> builder) {
    registries().scenes[name] = std::move(builder);
}
bool World::IsSceneRegistered(std::string_view name) {
    return registries().scenes.count(std::string(name)) > 0;
}
std::string World::Registrant(const std::source_location& where) {
    // From the repository's top folder down, not the build machine's full path.
    std::string_view file = where.file_name();
    size_t cut = std::string_view::npos;
    for (std::string_view top : {"/engine/", "/game/", "/tests/", "/bench/", "/app/", "/tools/"})
        if (const size_t at = file.find(top);
            at != std::string_view::npos && (cut == std::string_view::npos || at < cut))
            cut = at;
    if (cut != std::string_view::npos) file.remove_prefix(cut + 1);
    return std::string(file) + ":" + std::to_string(where.line());
}

bool World::RegisterPrefab(Prefab prefab, Registration how, std::source_location where) {
    Registries& r = registries();
    const std::string registrant = Registrant(where);
    auto it = r.prefabs.find(prefab.name);
    if (it != r.prefabs.end()) {
        const std::string& first = r.prefabRegistrants[prefab.name];
        if (how == Registration::KeepFirst && first != registrant) {
            Log("Templates")
                .error("template '{}' registered again by {}: refused, the one from {} stays", prefab.name, registrant,
                       first);
            return false;
        }
        // Assigned in place: pointers FindPrefab gave out stay valid and see the newer builder.
        r.prefabRegistrants[prefab.name] = registrant;
        it->second = std::move(prefab);
        return true;
    }
    r.prefabRegistrants[prefab.name] = registrant;
    std::string key = prefab.name;
    r.prefabs.emplace(std::move(key), std::move(prefab));
    return true;
}
const Prefab* World::FindPrefab(std::string_view name) {
    auto& m = registries().prefabs;
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : &it->second;
}

bool World::LoadScene(std::string_view name) {
    if (!IsSceneRegistered(name)) {
        Log("Scenes").warn("no scene named '{}' is registered", name);
        return false;
    }
    _pendingScene = std::string(name);
    return true;
}

bool World::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    ApplySceneChange();
    return true;
}

void World::ApplySceneChange() {
    if (_pendingScene.empty()) return;
    std::string name;
    name.swap(_pendingScene);
    for (Transform* t : std::vector<Transform*>(_roots))
        if (!t->gameObject()._persistent) Destroy(&t->gameObject());
    FlushDestroys();
    BuildScene(name);
}

void World::BuildScene(const std::string& name) {
    _activeScene = name;
    auto it = registries().scenes.find(name);
    if (it == registries().scenes.end()) return;
    auto builder = it->second;  // copy: a builder may register more scenes
    BeginBuild();
    builder(*this);
    EndBuild();
}

// ---------------------------------------------------------------------------
// timers

InvokeKey InvokeKey::Named(std::string_view name) {
    InvokeKey k;
    size_t n = std::min(name.size(), k.bytes.size() - 1);
    std::memcpy(k.bytes.data(), name.data(), n);
    k.bytes[23] = 2;
    return k;
}

void World::AddTimer(Component& owner, InvokeKey key, std::function<void()> fn, float delay, float interval) {
    if (owner.gameObject()._destroyed) return;
    _timers.push_back(Timer{&owner, key, std::move(fn), nullptr, delay, interval});
}

void World::AddTimer(Component& owner, InvokeKey key, void (*call)(Component&, const InvokeKey&), float delay,
                     float interval) {
    if (owner.gameObject()._destroyed) return;
    _timers.push_back(Timer{&owner, key, {}, call, delay, interval});
}

void World::CancelTimers(const Component& owner, const InvokeKey* key) {
    for (Timer& t : _timers)
        if (!t.dead && t.owner == &owner && (!key || t.key == *key)) t.dead = true;
}

bool World::HasTimer(const Component& owner, const InvokeKey& key) const {
    for (const Timer& t : _timers)
        if (!t.dead && t.owner == &owner && t.key == key) return true;
    return false;
}

size_t World::timerCount() const {
    return static_cast<size_t>(std::count_if(_timers.begin(), _timers.end(), [](const Timer& t) { return !t.dead; }));
}

void World::RunTimers() {
    float dt = Time::deltaTime();
    size_t n = _timers.size();  // timers added by a callback wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        if (_timers[i].dead) continue;
        _timers[i].remaining -= dt;
        if (_timers[i].remaining > Time::kElapsedTolerance) continue;
        bool repeating = _timers[i].interval >= 0;
        if (repeating) {
            _timers[i].remaining += std::max(_timers[i].interval, 0.0f);
            if (_timers[i].remaining < 0) _timers[i].remaining = 0;
        } else {
            _timers[i].dead = true;
        }
        // Called from copies: the callback may add timers, which can move the list.
        if (auto call = _timers[i].call) {
            Component& owner = *_timers[i].owner;
            const InvokeKey key = _timers[i].key;
            call(owner, key);
        } else if (repeating) {
            auto fn = std::move(_timers[i].fn);
            fn();
            _timers[i].fn = std::move(fn);
        } else {
            auto fn = std::move(_timers[i].fn);
            fn();
        }
    }
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const Timer& t) { return t.dead; }), _timers.end());
}

// ---------------------------------------------------------------------------
// routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    GameObject& g = owner.gameObject();
    if (g._destroyed || !g._activeInHierarchy) {
        // Starting a routine on an inactive object does nothing, as it would end at once.
        h.destroy();
        return {};
    }
    uint64_t id = _nextRoutineId++;
    _routines.push_back(RoutineEntry{h, &owner, id});
    size_t index = _routines.size() - 1;
    if (!ResumeRoutine(index)) return {};
    return RoutineHandle{id};
}

// Resumes entry `index`; returns whether it is still waiting afterwards.
bool World::ResumeRoutine(size_t index) {
    Routine::Handle h = _routines[index].handle;
    _routines[index].running = true;
    h.resume();
    // The vector may have grown while the routine ran; look the entry up again.
    RoutineEntry& e = _routines[index];
    e.running = false;
    if (e.stopped || h.done()) {
        FreeRoutine(e);
        return false;
    }
    return true;
}

void World::FreeRoutine(RoutineEntry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = nullptr;
    e.stopped = true;
}

void World::StopRoutine(RoutineHandle handle) {
    for (RoutineEntry& e : _routines)
        if (e.id == handle.id && !e.stopped) {
            e.stopped = true;
            if (!e.running) FreeRoutine(e);  // a running one is freed once it suspends
        }
}

void World::StopRoutinesOf(const Component& owner) {
    for (RoutineEntry& e : _routines)
        if (e.owner == &owner && !e.stopped) {
            e.stopped = true;
            if (!e.running) FreeRoutine(e);
        }
}

void World::StopRoutinesOfObject(const GameObject& obj) {
    for (RoutineEntry& e : _routines)
        if (!e.stopped && &e.owner->gameObject() == &obj) {
            e.stopped = true;
            if (!e.running) FreeRoutine(e);
        }
}

size_t World::routineCount() const {
    return static_cast<size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](const RoutineEntry& e) { return !e.stopped; }));
}

void World::RunRoutines() {
    float dt = Time::deltaTime();
    float udt = Time::unscaledDeltaTime();
    size_t n = _routines.size();  // routines started during this pass run from the next frame
    for (size_t i = 0; i < n; ++i) {
        if (_routines[i].stopped) continue;
        auto& p = _routines[i].handle.promise();
        bool ready = false;
        switch (p.waitKind) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameTime:
                p.remaining -= dt;
                ready = p.remaining <= Time::kElapsedTolerance;
                break;
            case WaitKind::RealTime:
                p.remaining -= udt;
                ready = p.remaining <= Time::kElapsedTolerance;
                break;
            case WaitKind::Until:
                ready = !p.until || p.until();
                break;
        }
        if (ready && !_routines[i].stopped) ResumeRoutine(i);
    }
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                   [](const RoutineEntry& e) { return e.stopped && !e.running; }),
                    _routines.end());
}

// ---------------------------------------------------------------------------
// the frame
//
// The one place that states the order of a frame:
//   1. poll input (the platform's events, then the input snapshot)
//   2. fixed steps: scaled time accumulates in steps of fixedDeltaTime (none at time
//      scale 0); each step runs FixedUpdate, then the physics trigger pass
//   3. UI pointer dispatch (clicks), before Update so that a click's target is still
//      where the player saw it
//   4. Start of components that have not started (also before the fixed steps), then Update of every active and
//      enabled component, in creation order (also at time scale 0)
//   5. timers, then routines
//   6. animators (scaled time)
//   7. render
//   8. deferred destroys, then a requested scene change

void World::CompactRegistries() {
    if (!_componentsHaveHoles) return;
    size_t w = 0;
    for (size_t r = 0; r < _components.size(); ++r) {
        if (!_components[r]) continue;
        _components[w] = _components[r];
        _components[w]->_registryIndex = static_cast<int>(w);
        ++w;
    }
    _components.resize(w);
    _componentsHaveHoles = false;
}

// Only a component that has just been enabled can be waiting for its Start, so the scan runs only after some
// OnEnable of a component that never started; otherwise every frame would walk every component twice more than
// the Update pass needs. The flag is cleared before the scan, so a Start that enables another component sets it
// again and the newcomer starts at the next scan, as it always did.
void World::RunStarts() {
    if (!_startsPending) return;
    _startsPending = false;
    size_t n = _components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && !c->_started && c->_enabledCalled && !c->gameObject()._destroyed) {
            c->_started = true;
            c->RefreshTicking();
            c->Start();
        }
    }
}

void World::RunFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    Time::s_unscaledDeltaTime = unscaledDelta;
    Time::s_deltaTime = std::min(unscaledDelta, Time::kMaximumDeltaTime) * Time::s_timeScale;
    Time::s_unscaledTime += unscaledDelta;
    Time::s_time += Time::s_deltaTime;
    ++Time::s_frameCount;

    if (_hooks.pollInput) _hooks.pollInput();  // the platform's event pump feeds the input source
    Input::BeginFrame();

    if (Time::s_timeScale > 0) {
        RunStarts();  // a component starts before its first FixedUpdate as well
        _fixedAccumulator += Time::s_deltaTime;
        const float step = Time::s_fixedDeltaTime;
        while (_fixedAccumulator >= step - 1e-6f) {
            _fixedAccumulator -= step;
            Time::s_inFixedStep = true;
            size_t n = _components.size();
            for (size_t i = 0; i < n; ++i) {
                Component* c = _components[i];
                if (c && c->_ticking) c->FixedUpdate();
            }
            _physics->Step();
            Time::s_inFixedStep = false;
        }
    }

    if (_hooks.uiDispatch) _hooks.uiDispatch();

    {
        RunStarts();
        size_t n = _components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = _components[i];
            // One flag of the component's own decides: reaching into every object as well and testing three
            // flags made this pass over thousands of components more than twice as slow as a plain loop.
            if (c && c->_ticking) c->Update();
        }
    }

    RunTimers();
    RunRoutines();

    if (_hooks.animate) _hooks.animate();
    if (_hooks.render) _hooks.render();

    FlushDestroys();
    ApplySceneChange();
    CompactRegistries();
    Input::EndFrame();
    if (_hooks.endOfFrame) _hooks.endOfFrame();
}

}  // namespace engine
