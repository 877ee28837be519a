// The single-instance rule of the game's managers: the first one to wake registers
// itself; a later copy (a persistent manager met again after a scene reload) destroys
// its own object and reports false, so the caller returns from Awake at once and the
// copy never starts. Instance() reads empty once the registered object is destroyed.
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
    // For OnDestroy of a scene manager that wants to drop the registration early.
    static void UnregisterInstance(T* self) {
        if (s_instance.get() == self) s_instance.reset();
    }

private:
    static inline Ref<T> s_instance;
};

}  // namespace engine
