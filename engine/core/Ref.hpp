// Generation-checked weak references. An object's slot index is reused after it is
// removed, so a reference also keeps the generation it saw: once the object is
// destroyed (from the moment Destroy is called) every old reference reads empty
// instead of reaching whatever takes the slot next.
#pragma once

#include <cassert>
#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

class GameObject;
class Component;
bool IsAlive(ObjectId id);  // defined by the World: live and not marked for destruction
ObjectId ObjectIdOf(const GameObject* obj);
ObjectId ObjectIdOf(const Component* component);  // the id of the component's object

// Ref<T> points at a GameObject or at a component of one; it is valid while that
// object lives. Copyable, cheap, never owning. `*` and `->` assert that it is: ask
// get() or test the Ref first wherever the object may be gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p);              // NOLINT: implicit so that `Ref<Zombie> r = zombie;` reads naturally

    T* get() const { return (_ptr && IsAlive(_id)) ? _ptr : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref<T> used after its object was destroyed (or never set): test it or call get() first");
        return p;
    }
    T& operator*() const {
        T* p = get();
        assert(p && "Ref<T> used after its object was destroyed (or never set): test it or call get() first");
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        _ptr = nullptr;
        _id = {};
    }
    ObjectId id() const { return _id; }

private:
    T* _ptr = nullptr;
    ObjectId _id{};
};

template <class T>
Ref<T>::Ref(T* p) : _ptr(p), _id(p ? ObjectIdOf(p) : ObjectId{}) {}

}  // namespace engine
