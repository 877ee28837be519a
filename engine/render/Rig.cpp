/*
 * Builds a character's objects from rig data and finds them again by name. The folder overload
 * loads the data and hands it to the other, which creates the parts first, since slots and points
 * are attached to them. Each object made is recorded with its id, and the lookups and
 * SetSortingOrder check that id before they use the stored pointers.
 */
#include "engine/render/Rig.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

Rig* Rig::Build(GameObject& owner, std::string_view folder, int sortingOrder) {
    std::string path = std::string(folder) + "/rig";
    const RigData* data = Resources::Load<RigData>(path);
    if (!data) {
        Log("Render").error("{}: no usable rig", path);
        return nullptr;
    }
    return Build(owner, *data, sortingOrder);
}

Rig* Rig::Build(GameObject& owner, const RigData& data, int sortingOrder) {
    World& world = owner.world();
    auto* rig = owner.AddComponent<Rig>();
    // Only the address is kept, so the data must outlive any use of data().
    rig->_data = &data;
    rig->_sortingOrder = sortingOrder;
    std::vector<GameObject*> objects;
    for (const RigPart& p : data.parts) {
        // A parent index refers to parts already built, so a parent must come before its children
        // in the data: parent 0 needs objects[0] to exist. A negative index hangs the part from
        // the owner.
        GameObject* parent = p.parent >= 0 ? objects[static_cast<size_t>(p.parent)] : &owner;
        GameObject* g = world.CreateObject(p.name, parent);
        Transform& t = g->transform();
        t.SetLocalPosition({p.position.x, p.position.y, 0});
        t.SetLocalRotation(p.rotation);
        t.SetLocalScale({p.scale.x, p.scale.y, 1});
        SpriteRenderer* r = nullptr;
        if (!p.sprite.empty()) {
            // The sprite's pivot is its SVG origin, which the rig's "pivot" only repeats.
            r = g->AddComponent<SpriteRenderer>(LoadSprite(p.sprite));
            r->sortingOrder = sortingOrder;
            r->subOrder = p.order;
        }
        if (p.hidden) g->SetActive(false);
        // Hidden and spriteless parts are pushed too, which keeps the indices here equal to those
        // in data.parts.
        objects.push_back(g);
        rig->_parts.push_back({p.name, &t, r, g->id()});
    }
    // Unlike a part's parent, the part index here has no fallback to the owner and must be valid.
    for (const RigAnchor& s : data.slots) {
        GameObject* g = world.CreateObject(s.name, objects[static_cast<size_t>(s.part)]);
        g->transform().SetLocalPosition({s.position.x, s.position.y, 0});
        g->transform().SetLocalRotation(s.rotation);
        auto* r = g->AddComponent<SpriteRenderer>();  // empty until the game puts an item there
        r->sortingOrder = sortingOrder;
        r->subOrder = s.order;
        rig->_slots.push_back({s.name, &g->transform(), r, g->id()});
    }
    for (const RigAnchor& p : data.points) {
        GameObject* g = world.CreateObject(p.name, objects[static_cast<size_t>(p.part)]);
        g->transform().SetLocalPosition({p.position.x, p.position.y, 0});
        rig->_points.push_back({p.name, &g->transform(), nullptr, g->id()});
    }
    return rig;
}

// The first entry with the name decides: if its object is gone the result is null, even when a
// later entry has the same name.
const Rig::Named* Rig::FindIn(const std::vector<Named>& list, std::string_view name) const {
    for (const Named& n : list)
        if (n.name == name) return gameObject().world().IsAlive(n.id) ? &n : nullptr;
    return nullptr;
}

Transform* Rig::Part(std::string_view name) const {
    const Named* n = FindIn(_parts, name);
    return n ? n->transform : nullptr;
}
Transform* Rig::Slot(std::string_view name) const {
    const Named* n = FindIn(_slots, name);
    return n ? n->transform : nullptr;
}
Transform* Rig::Point(std::string_view name) const {
    const Named* n = FindIn(_points, name);
    return n ? n->transform : nullptr;
}
// Null also for a live part whose data named no sprite.
SpriteRenderer* Rig::PartRenderer(std::string_view name) const {
    const Named* n = FindIn(_parts, name);
    return n ? n->renderer : nullptr;
}
SpriteRenderer* Rig::SlotRenderer(std::string_view name) const {
    const Named* n = FindIn(_slots, name);
    return n ? n->renderer : nullptr;
}

void Rig::SetSortingOrder(int order) {
    _sortingOrder = order;
    World& world = gameObject().world();
    // Points are left out because they are recorded without a renderer.
    for (auto* list : {&_parts, &_slots})
        for (Named& n : *list)
            if (n.renderer && world.IsAlive(n.id)) n.renderer->sortingOrder = order;
}

}  // namespace engine
