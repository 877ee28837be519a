// Box and circle colliders. They exist for two things only: trigger areas that report
// when another collider starts to overlap them, and the point hit test under a touch.
#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

struct Aabb {
    float minX, minY, maxX, maxY;
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset{};

    void OnEnable() override;
    void OnDisable() override;

    // World-space centre (position + offset scaled by the object's scale).
    Vector2 WorldCenter() const;
    virtual Aabb Bounds() const = 0;
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    bool Overlaps(const Collider2D& other) const;
    uint64_t enableOrder() const { return _enableOrder; }

protected:
    enum class Shape { Box, Circle };
    virtual Shape shape() const = 0;

private:
    friend class Physics2D;
    uint64_t _enableOrder = 0;
    int _slot = -1;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    Aabb Bounds() const override;
    bool OverlapPoint(Vector2 p) const override;
    Vector2 WorldHalfExtents() const;

protected:
    Shape shape() const override { return Shape::Box; }
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    Aabb Bounds() const override;
    bool OverlapPoint(Vector2 p) const override;
    float WorldRadius() const;

protected:
    Shape shape() const override { return Shape::Circle; }
};

}  // namespace engine
