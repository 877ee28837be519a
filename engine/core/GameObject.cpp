/*
 * Passes activation to the World and attaches new components: ownership moves into _components,
 * and the World registers the component last, once its owner is set.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name, ObjectId id)
    : _world(&world), _name(std::move(name)), _id(id), _transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    _world->SetActive(*this, active);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_owner = this;
    raw->_objectDestroyed = _destroyed;
    _components.push_back(std::move(c));
    // A remembered lookup may hold null for the very type being added, so all of them are
    // forgotten.
    for (Lookup& l : _lookups)
        l = {};
    _world->RegisterComponent(*raw);
    return raw;
}

}  // namespace engine
