// The World's registry of enabled colliders: runs the trigger pass after each fixed
// step and answers point hit tests. Boxes are axis-aligned in world space (rotation is
// ignored): nothing in the game needs rotated hit areas.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider2D.hpp"

namespace engine {

class Collider2D;
class World;

class Physics2D {
public:
    explicit Physics2D(World& world) : _world(world) {}

    // The collider under a world point: the active one with the smallest world z
    // (ties: the most recently enabled), or null.
    Collider2D* OverlapPoint(Vector2 worldPoint) const;
    // Every enabled collider containing the point.
    void OverlapPointAll(Vector2 worldPoint, std::vector<Collider2D*>& out) const;

    // Trigger pass: an enter event fires in the step in which a pair starts to overlap.
    void Step();
    size_t colliderCount() const { return _count; }

    void Add(Collider2D& c);
    void Remove(Collider2D& c);

private:
    World& _world;
    std::vector<Collider2D*> _colliders;  // null where removed
    std::vector<uint32_t> _ids;           // per slot: an id that changes whenever the slot is reused
    std::vector<uint32_t> _freeSlots;
    size_t _count = 0;
    uint64_t _enableCounter = 0;
    uint32_t _nextId = 1;
    // Scratch kept between steps so that a step allocates nothing once warm.
    std::vector<uint64_t> _touching;  // sorted pair keys overlapping after the last step
    std::vector<uint64_t> _now;
    std::vector<uint32_t> _triggers;
    std::vector<Aabb> _bounds;
    std::vector<std::pair<Collider2D*, Collider2D*>> _enterPairs;
    std::vector<std::pair<ObjectId, ObjectId>> _enterIds;
};

}  // namespace engine
