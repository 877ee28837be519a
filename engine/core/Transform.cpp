/*
 * Places objects in a tree by combining each transform's local values with its ancestors'. Points
 * are converted by climbing the parent chain on each call, while world rotation and scale are
 * cached behind a dirty flag and refreshed on the next read. Parent changes go through
 * World::Reparent, which edits the sibling lists and marks the moved subtree dirty.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

namespace {
Vector2 RotateDeg(Vector2 v, float deg) {
    if (deg == 0.0f) return v;
    float r = deg * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void Transform::InvalidateWorld() const {
    if (_worldDirty) return;
    _worldDirty = true;
    for (const Transform* c : _children)
        c->InvalidateWorld();
}

void Transform::RefreshWorld() const {
    if (!_parent) {
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    } else {
        // Angles are summed without wrapping: 270 under a parent at 180 gives 450.
        _worldRotation = _parent->rotation() + _localRotation;
        Vector3 p = _parent->lossyScale();
        _worldScale = {p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z};
    }
    _worldDirty = false;
}

// Scales, rotates, then offsets at each level up: with scale 2, rotation 90 and position (5, 0),
// local (1, 0) becomes (2, 0), (0, 2), then (5, 2) in the parent.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 p{local.x * _localScale.x, local.y * _localScale.y};
    if (_localRotation != 0.0f) {
        if (_trigDegrees != _localRotation) {
            float r = _localRotation * kDegToRad;
            _cos = std::cos(r);
            _sin = std::sin(r);
            _trigDegrees = _localRotation;
        }
        p = {p.x * _cos - p.y * _sin, p.x * _sin + p.y * _cos};
    }
    Vector3 inParent{p.x + _localPosition.x, p.y + _localPosition.y, local.z * _localScale.z + _localPosition.z};
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse: outermost ancestor first, then offset, rotation and scale at
// each level.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    Vector3 d = inParent - _localPosition;
    Vector2 p = RotateDeg({d.x, d.y}, -_localRotation);
    // A zero scale can't be undone, so dividing by 1 instead avoids a division by zero.
    auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
    return {p.x / safe(_localScale.x), p.y / safe(_localScale.y), d.z / safe(_localScale.z)};
}

Vector3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    // World positions aren't cached, so nothing needs invalidating.
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    if (_worldDirty) RefreshWorld();
    return _worldRotation;
}

void Transform::SetRotation(float worldDegrees) {
    _localRotation = _parent ? worldDegrees - _parent->rotation() : worldDegrees;
    InvalidateWorld();
}

Vector3 Transform::lossyScale() const {
    if (_worldDirty) RefreshWorld();
    return _worldScale;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
    // Read before Reparent changes _parent, since all three depend on the old chain.
    Vector3 pos = position();
    float rot = rotation();
    Vector3 scale = lossyScale();
    _owner->world().Reparent(*_owner, parent ? &parent->gameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
        auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
        // A world scale of 6 under a parent scale of 2 needs local 3.
        _localScale = {scale.x / safe(ps.x), scale.y / safe(ps.y), scale.z / safe(ps.z)};
        InvalidateWorld();
    }
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->gameObject().name() == head) {
            if (slash == std::string_view::npos) return c;
            // A failed deeper search moves on to the next sibling, so children sharing a name are
            // tried in turn.
            if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _owner->world().RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _owner->world().RootTransformsMutable();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The list is one shorter here, so its size means last: with three siblings, 9 clamps to 2.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// Strict ancestry: a transform is not its own child, which is why SetParent tests for itself
// separately.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* p = _parent; p; p = p->_parent)
        if (p == &other) return true;
    return false;
}

}  // namespace engine
