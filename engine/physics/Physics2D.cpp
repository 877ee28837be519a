#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"

namespace engine {

// ---------------------------------------------------------------------------
// colliders

void Collider2D::OnEnable() { gameObject().world().physics().Add(*this); }
void Collider2D::OnDisable() { gameObject().world().physics().Remove(*this); }

Vector2 Collider2D::WorldCenter() const {
    Vector3 s = transform().lossyScale();
    Vector3 p = transform().position();
    return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

Vector2 BoxCollider2D::WorldHalfExtents() const {
    Vector3 s = transform().lossyScale();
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
    Vector2 nearest{std::clamp(c.x, bb.minX, bb.maxX), std::clamp(c.y, bb.minY, bb.maxY)};
    float r = static_cast<const CircleCollider2D&>(circle).WorldRadius();
    return (c - nearest).sqrMagnitude() <= r * r;
}

// ---------------------------------------------------------------------------
// registry

void Physics2D::Add(Collider2D& c) {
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
    c._enableOrder = ++_enableCounter;
    ++_count;
}

void Physics2D::Remove(Collider2D& c) {
    if (c._slot < 0) return;
    auto slot = static_cast<uint32_t>(c._slot);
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
    // colliders, so this stays cheap.
    std::vector<uint32_t> triggers;
    for (uint32_t i = 0; i < _colliders.size(); ++i)
        if (_colliders[i] && _colliders[i]->isTrigger) triggers.push_back(i);

    std::unordered_set<uint64_t> now;
    struct Enter {
        Ref<Collider2D> a, b;
    };
    std::vector<Enter> enters;
    for (uint32_t ti : triggers) {
        Collider2D* t = _colliders[ti];
        Aabb tb = t->Bounds();
        for (uint32_t oi = 0; oi < _colliders.size(); ++oi) {
            Collider2D* o = _colliders[oi];
            if (!o || oi == ti || &o->gameObject() == &t->gameObject()) continue;
            if (o->isTrigger && oi < ti) continue;  // two triggers meet once
            Aabb ob = o->Bounds();
            if (ob.maxX < tb.minX || tb.maxX < ob.minX || ob.maxY < tb.minY || tb.maxY < ob.minY) continue;
            if (!t->Overlaps(*o)) continue;
            uint32_t lo = std::min(_ids[ti], _ids[oi]), hi = std::max(_ids[ti], _ids[oi]);
            uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
            now.insert(key);
            if (!_touching.count(key)) enters.push_back({t, o});
        }
    }
    _touching.swap(now);
    // Callbacks run after the pass, so they may move, disable or destroy freely.
    auto notify = [](Collider2D& self, Collider2D& other) {
        GameObject& g = self.gameObject();
        for (size_t i = 0; i < g.components().size(); ++i) {
            Component* c = g.components()[i].get();
            if (c->isActiveAndEnabled()) c->OnTriggerEnter2D(other);
        }
    };
    for (Enter& e : enters) {
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        notify(*a, *b);
        if (a->isActiveAndEnabled() && b->isActiveAndEnabled()) notify(*b, *a);
    }
}

Collider2D* Physics2D::OverlapPoint(Vector2 p) const {
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : _colliders) {
        if (!c || !c->OverlapPoint(p)) continue;
        float z = c->transform().position().z;
        if (!best || z < bestZ || (z == bestZ && c->enableOrder() > best->enableOrder())) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

void Physics2D::OverlapPointAll(Vector2 p, std::vector<Collider2D*>& out) const {
    for (Collider2D* c : _colliders)
        if (c && c->OverlapPoint(p)) out.push_back(c);
}

}  // namespace engine
