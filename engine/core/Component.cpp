/*
 * Forwards a component's timer, routine and enabling calls to the World of its owner, which does
 * the work. Nearly all of it goes through _owner, so it needs the component to be attached to an
 * object first.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

Transform& Component::transform() const {
    return _owner->transform();
}

void Component::SetEnabled(bool enabled) {
    // Stopping here when nothing changes means the World hears of real changes only.
    if (_enabled == enabled) return;
    _enabled = enabled;
    _owner->world().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return _enabledCalled && !_owner->destroyed();
}

void Component::AddTimer(InvokeKey key, std::function<void()> fn, float delay, float interval) {
    _owner->world().AddTimer(*this, key, std::move(fn), delay, interval);
}

void Component::AddMemberTimer(InvokeKey key, MemberCall call, float delay, float interval) {
    _owner->world().AddTimer(*this, key, call, delay, interval);
}

void Component::CancelTimers(InvokeKey key, bool matchKey) {
    // A null key asks for every timer; the pointer is to this call's own parameter, so it is good
    // only during the call.
    _owner->world().CancelTimers(*this, matchKey ? &key : nullptr);
}

bool Component::HasTimer(InvokeKey key) const {
    return _owner->world().HasTimer(*this, key);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return _owner->world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) _owner->world().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    _owner->world().StopRoutinesOf(*this);
}

}  // namespace engine
