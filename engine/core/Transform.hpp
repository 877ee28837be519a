// Position, z rotation and scale of a GameObject, relative to its parent. The
// transform also holds the hierarchy: the parent and the children in sibling order
// (which is also the UI's drawing and hit-testing order). Owned by its GameObject.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    // Local values, relative to the parent.
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { _localPosition = p; }
    float localRotation() const { return _localRotation; }  // degrees about z
    void SetLocalRotation(float degrees) {
        _localRotation = degrees;
        InvalidateWorld();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        if (s == _localScale) return;  // a canvas sets the same scale every frame
        _localScale = s;
        InvalidateWorld();
    }

    // World values. Rotation composes additively about z; scale multiplies.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(float degrees) {
        _localRotation += degrees;
        InvalidateWorld();
    }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    // Keeps the world position, rotation and scale unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // A child by name; "a/b" walks down the path.
    Transform* Find(std::string_view path) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;

private:
    friend class World;
    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{};
    float _localRotation = 0;
    Vector3 _localScale{1, 1, 1};
    bool _unlinking = false;  // removal: taken out of its sibling list with the others of its batch

    // The world rotation and scale, kept until this transform's or an ancestor's rotation, scale or parent
    // changes (a sprite reads both every frame, and each used to walk the whole parent chain). Dirty implies
    // every descendant dirty: a transform is made clean only after its parent, and marking stops at one that
    // is already dirty. The same sums and products as walking the chain, so the values are exactly those.
    void InvalidateWorld() const;
    void RefreshWorld() const;
    mutable bool _worldDirty = true;
    mutable float _worldRotation = 0;
    mutable Vector3 _worldScale{1, 1, 1};
    // cos and sin of the local rotation, for TransformPoint, made again when the rotation changes.
    mutable float _trigDegrees = 0, _cos = 1, _sin = 0;
};

}  // namespace engine
