/*
 * Computes the colliders' world-space shapes and keeps the slot table that the trigger pass and
 * the point tests walk. Enabling a collider gives it a slot, a pair id and an enable number;
 * disabling empties the slot for reuse. Step collects the pairs that overlap now, compares them
 * with those left by the step before, and tells both objects of each new pair once the scan is
 * over. A collider's _slot and that slot's entries in _colliders and _ids have to change together,
 * since everything here finds them by index.
 */
#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"

namespace engine {

// ---------------------------------------------------------------------------
// colliders

void Collider2D::OnEnable() {
    gameObject().world().physics().Add(*this);
}
void Collider2D::OnDisable() {
    gameObject().world().physics().Remove(*this);
}

Vector2 Collider2D::WorldCenter() const {
    Vector3 s = transform().lossyScale();
    Vector3 p = transform().position();
    // The scale keeps its sign, so a mirrored object carries its offset to the other side:
    // position 10, offset 2 and scale -1 give 8.
    return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

Vector2 BoxCollider2D::WorldHalfExtents() const {
    Vector3 s = transform().lossyScale();
    // Without the absolute value a negative scale would swap min and max in Bounds, and std::clamp
    // in Overlaps requires min <= max.
    return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
}

Aabb BoxCollider2D::Bounds() const {
    Vector2 c = WorldCenter(), h = WorldHalfExtents();
    return {c.x - h.x, c.y - h.y, c.x + h.x, c.y + h.y};
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    Aabb b = Bounds();
    return p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY;
}

float CircleCollider2D::WorldRadius() const {
    Vector3 s = transform().lossyScale();
    // The larger axis wins, so the shape stays a circle under uneven scale: radius 0.5 with scale
    // (2, -3) gives 1.5.
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

Aabb CircleCollider2D::Bounds() const {
    Vector2 c = WorldCenter();
    float r = WorldRadius();
    return {c.x - r, c.y - r, c.x + r, c.y + r};
}

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
    float r = WorldRadius();
    return (p - WorldCenter()).sqrMagnitude() <= r * r;
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    Aabb a = Bounds(), b = other.Bounds();
    // Strict comparisons: boxes that merely share an edge count as overlapping. For two boxes this
    // is the whole test.
    if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) return false;
    bool ca = shape() == Shape::Circle, cb = other.shape() == Shape::Circle;
    if (!ca && !cb) return true;
    if (ca && cb) {
        float r = static_cast<const CircleCollider2D*>(this)->WorldRadius() +
                  static_cast<const CircleCollider2D&>(other).WorldRadius();
        return (WorldCenter() - other.WorldCenter()).sqrMagnitude() <= r * r;
    }
    const Collider2D& circle = ca ? *this : other;
    const Collider2D& box = ca ? other : *this;
    Aabb bb = box.Bounds();
    Vector2 c = circle.WorldCenter();
    // The box point closest to the circle's centre; a centre inside the box is its own nearest
    // point, at distance 0. Box 0..2 on both axes, centre (3, 1), radius 1: nearest is (2, 1),
    // squared distance 1 <= 1, so they overlap.
    Vector2 nearest{std::clamp(c.x, bb.minX, bb.maxX), std::clamp(c.y, bb.minY, bb.maxY)};
    float r = static_cast<const CircleCollider2D&>(circle).WorldRadius();
    return (c - nearest).sqrMagnitude() <= r * r;
}

// ---------------------------------------------------------------------------
// registry

void Physics2D::Add(Collider2D& c) {
    // A second Add would take another slot and overwrite _slot, leaving a pointer in the first one
    // that Remove could no longer find.
    if (c._slot >= 0) return;
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
        _colliders[slot] = &c;
        _ids[slot] = _nextId++;
    } else {
        slot = static_cast<uint32_t>(_colliders.size());
        _colliders.push_back(&c);
        _ids.push_back(_nextId++);
    }
    c._slot = static_cast<int>(slot);
    // Enabling again counts as newest. Slot numbers cannot serve for this, because a late collider
    // may get an early slot.
    c._enableOrder = ++_enableCounter;
    ++_count;
}

void Physics2D::Remove(Collider2D& c) {
    if (c._slot < 0) return;
    auto slot = static_cast<uint32_t>(c._slot);
    // The slot is emptied, not erased, so the indices held by the other colliders stay valid.
    _colliders[slot] = nullptr;
    _freeSlots.push_back(slot);
    c._slot = -1;
    --_count;
    // Its pairs are forgotten by the next Step: the slot gets a new id when reused, and
    // the touching set is rebuilt from live pairs only. So a zombie taken again from its
    // pool enters the defense line's trigger again.
}

void Physics2D::Step() {
    // Only pairs with at least one trigger matter. Each trigger is tested against every
    // other enabled collider; a level has a handful of triggers and a few hundred
    // colliders, so this stays cheap. Bounds are computed once per step.
    const size_t n = _colliders.size();
    _triggers.clear();
    // Entries of empty slots keep old values; the loops below skip those slots before reading
    // their bounds.
    _bounds.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (!_colliders[i]) continue;
        _bounds[i] = _colliders[i]->Bounds();
        if (_colliders[i]->isTrigger) _triggers.push_back(i);
    }
    _now.clear();
    _enterPairs.clear();
    for (uint32_t ti : _triggers) {
        Collider2D* t = _colliders[ti];
        const Aabb tb = _bounds[ti];
        for (uint32_t oi = 0; oi < n; ++oi) {
            Collider2D* o = _colliders[oi];
            if (!o || oi == ti || &o->gameObject() == &t->gameObject()) continue;
            // With triggers in slots 2 and 5, the pair is taken at ti = 2 and skipped at ti = 5,
            // so its key enters _now once.
            if (o->isTrigger && oi < ti) continue;  // two triggers meet once
            const Aabb& ob = _bounds[oi];
            if (ob.maxX < tb.minX || tb.maxX < ob.minX || ob.maxY < tb.minY || tb.maxY < ob.minY) continue;
            if (!t->Overlaps(*o)) continue;
            uint32_t lo = std::min(_ids[ti], _ids[oi]), hi = std::max(_ids[ti], _ids[oi]);
            // The smaller id goes in the high half, so the key does not depend on which side was
            // the trigger: ids 7 and 3 give 3 * 2^32 + 7.
            uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
            _now.push_back(key);
            // Until the swap below, _touching still holds the previous step's pairs, sorted as
            // binary_search needs.
            if (!std::binary_search(_touching.begin(), _touching.end(), key)) _enterPairs.emplace_back(t, o);
        }
    }
    std::sort(_now.begin(), _now.end());
    _touching.swap(_now);

    // Callbacks run after the pass, so they may move, disable or destroy freely; each
    // pair is checked again through its objects' ids before it is told.
    _enterIds.clear();
    // Ids are copied before the first callback, because afterwards the pointers in _enterPairs may
    // refer to destroyed objects.
    for (auto& [a, b] : _enterPairs)
        _enterIds.emplace_back(a->gameObject().id(), b->gameObject().id());
    auto notify = [](Collider2D& self, Collider2D& other) {
        GameObject& g = self.gameObject();
        // Indexed, with the size read again each round, since a callback may change the component
        // list.
        for (size_t i = 0; i < g.components().size(); ++i) {
            Component* c = g.components()[i].get();
            if (c->isActiveAndEnabled()) c->OnTriggerEnter2D(other);
        }
    };
    for (size_t k = 0; k < _enterPairs.size(); ++k) {
        Collider2D* a = _enterPairs[k].first;
        Collider2D* b = _enterPairs[k].second;
        const ObjectId ia = _enterIds[k].first, ib = _enterIds[k].second;
        // The id checks come first so that a and b are dereferenced only while both their objects
        // exist.
        auto live = [&] { return IsAlive(ia) && IsAlive(ib) && a->isActiveAndEnabled() && b->isActiveAndEnabled(); };
        if (!live()) continue;
        notify(*a, *b);
        // Asked again because the first callback may have disabled or destroyed either side.
        if (live()) notify(*b, *a);
    }
}

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint) const {
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : _colliders) {
        if (!c || !c->OverlapPoint(worldPoint)) continue;
        float z = c->transform().position().z;
        // Slot order does not matter: among z 1, 0, 0 with enable orders 9, 5, 8, the collider
        // with order 8 wins.
        if (!best || z < bestZ || (z == bestZ && c->enableOrder() > best->enableOrder())) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

// Appends in slot order, not by depth, and leaves what `out` already holds.
void Physics2D::OverlapPointAll(Vector2 worldPoint, std::vector<Collider2D*>& out) const {
    for (Collider2D* c : _colliders)
        if (c && c->OverlapPoint(worldPoint)) out.push_back(c);
}

}  // namespace engine
