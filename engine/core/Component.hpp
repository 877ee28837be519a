// Base of every behaviour. The World calls the lifecycle methods in the frame order
// written down in World::RunFrame; a component never calls them itself.
//   Awake      once, when its object is first active in the hierarchy
//   OnEnable   each time it becomes active and enabled
//   Start      once, at the start of the first Update phase it takes part in
//   Update     every frame (also at time scale 0)
//   FixedUpdate every fixed step (none at time scale 0)
//   OnDisable  each time it stops being active and enabled (also before removal)
//   OnDestroy  once, when its object is removed
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/core/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class World;

// Identity of a timer callback: the bytes of a member-function pointer, or a name.
struct InvokeKey {
    std::array<unsigned char, 24> bytes{};
    bool operator==(const InvokeKey&) const = default;
    template <class M>
    static InvokeKey Of(M member) {
        static_assert(sizeof(M) <= 23, "member pointer too large for an InvokeKey");
        InvokeKey k;
        std::memcpy(k.bytes.data(), &member, sizeof(M));
        k.bytes[23] = 1;
        return k;
    }
    static InvokeKey Named(std::string_view name);
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *_owner; }
    Transform& transform() const;
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

    // Timers count game (scaled) time and keep running while the object is inactive,
    // until cancelled or the object is destroyed.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        AddMemberTimer(InvokeKey::Of(method), &CallMember<T>, delay, -1.0f);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float interval) {
        AddMemberTimer(InvokeKey::Of(method), &CallMember<T>, delay, interval);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelTimers(InvokeKey::Of(method), true);
    }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return HasTimer(InvokeKey::Of(method));
    }
    void Invoke(std::string_view name, std::function<void()> fn, float delay) {
        AddTimer(InvokeKey::Named(name), std::move(fn), delay, -1.0f);
    }
    void InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float interval) {
        AddTimer(InvokeKey::Named(name), std::move(fn), delay, interval);
    }
    void CancelInvoke(std::string_view name) { CancelTimers(InvokeKey::Named(name), true); }
    bool IsInvoking(std::string_view name) const { return HasTimer(InvokeKey::Named(name)); }
    void CancelInvoke() { CancelTimers({}, false); }  // every timer of this component

    // Routines: see Routine.hpp.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class World;
    friend class GameObject;
    void AddTimer(InvokeKey key, std::function<void()> fn, float delay, float interval);
    // A timer on a method: the key holds the method, so nothing is captured (a shot's muzzle flash sets one
    // each time; a function holding this and the method would not fit in std::function's own buffer).
    using MemberCall = void (*)(Component&, const InvokeKey&);
    void AddMemberTimer(InvokeKey key, MemberCall call, float delay, float interval);
    template <class T>
    static void CallMember(Component& c, const InvokeKey& key) {
        void (T::*method)();
        std::memcpy(&method, key.bytes.data(), sizeof method);
        (static_cast<T&>(c).*method)();
    }
    void CancelTimers(InvokeKey key, bool matchKey);
    bool HasTimer(InvokeKey key) const;

    GameObject* _owner = nullptr;
    int _registryIndex = -1;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;    // OnEnable ran and OnDisable has not yet
    bool _objectDestroyed = false;  // the object's destroyed flag, kept here for the per-frame loops
    bool _ticking = false;          // started, enabled and not destroyed: gets Update and FixedUpdate
    void RefreshTicking() { _ticking = _started && _enabledCalled && !_objectDestroyed; }
};

}  // namespace engine
