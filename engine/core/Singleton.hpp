// The one form of the game's single-instance classes. Instance() reads empty from the moment the
// registered object is destroyed (it is held by a generation-checked Ref), never pointing at an object on its
// way out. Two ways to register, in Awake:
//   RegisterInstance      the managers' rule: the first one to wake registers itself; a later copy (a
//                         persistent manager met again after a scene reload) destroys its own object and reports
//                         false, so the caller returns from Awake at once and the copy never starts;
//   RegisterInstanceIfNone  "set when it wakes if none is set": a later one is left alone, working but not the
//                         instance (popups and scene parts whose copies go with their own owners).
//
//   class TheSoundManager : public engine::Component, public engine::Singleton<TheSoundManager> {
//       void Awake() override { if (!RegisterInstance(this)) return; ... }
//   };
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace engine {

template <class T>
class Singleton {
public:
    static T* Instance() { return s_instance.get(); }

protected:
    // Returns true when `self` is now the instance; false when it destroyed itself.
    static bool RegisterInstance(T* self, bool persistent = false) {
        if (T* live = s_instance.get(); live && live != self) {
            Destroy(&self->gameObject());
            return false;
        }
        s_instance = Ref<T>(self);
        if (persistent) DontDestroyOnLoad(&self->gameObject());
        return true;
    }
    // Returns true when `self` is now the instance; false when another live one is.
    static bool RegisterInstanceIfNone(T* self) {
        if (T* live = s_instance.get(); live && live != self) return false;
        s_instance = Ref<T>(self);
        return true;
    }
    // For a scene part that stops being the instance before its object goes (when it is disabled).
    static void UnregisterInstance(T* self) {
        if (s_instance.get() == self) s_instance.reset();
    }

private:
    static inline Ref<T> s_instance;
};

}  // namespace engine
