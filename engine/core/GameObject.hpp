// A named node of the scene: a Transform, components and an active flag. Owned by the
// World through unique_ptr; everything else holds plain pointers for the current frame
// or Ref<> across frames.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Component;
class World;

class GameObject {
public:
    GameObject(World& world, std::string name, ObjectId id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return _tag == t; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Runs OnEnable / OnDisable synchronously for this object and its children whose
    // active-in-hierarchy changes. Setting the value it already has does nothing.
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    ObjectId id() const { return _id; }
    World& world() const { return *_world; }
    // True from the moment Destroy is called until the object is removed at the end of the frame.
    bool destroyed() const { return _destroyed; }
    bool persistent() const { return _persistent; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class World;
    Component* AttachComponent(std::unique_ptr<Component> c);

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    ObjectId _id;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    struct Lookup {
        const std::type_info* type = nullptr;
        void* found = nullptr;
    };
    static constexpr int kLookups = 4;
    mutable Lookup _lookups[kLookups];  // GetComponent's last questions and answers; a new component clears them
    mutable int _nextLookup = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _persistent = false;
    bool _awaitingWake = false;  // listed for the open build to wake (World::_built)
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AttachComponent(std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
    // The last kinds asked for and the answers: game code asks one object for the same components again and
    // again (a pool scan asks each number for its timer, the UI each element for its rect, its mask and its
    // canvas), and a dynamic_cast for each component each time showed.
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : _lookups)
        if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) {
            found = t;
            break;
        }
    _lookups[_nextLookup] = {type, found};
    _nextLookup = (_nextLookup + 1) % kLookups;
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : _transform.children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_transform.parent() ? &g->_transform.parent()->gameObject() : nullptr)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
