// A character built from its rig: one child object per part (sprite renderers stacked by the part's order),
// the slots where the game puts item sprites, and the named points. Lives on the character's root object and
// answers "where is the head / the hat slot / the muzzle". Built by template code:
//
//   GameObject* z = world.CreateObject("zombie_1");
//   Rig* rig = Rig::Build(*z, "sprites/zombies/zombie_1", /*sortingOrder=*/10);
//   z->AddComponent<Animator>()->Load("sprites/zombies/zombie_1/anims");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Animation.hpp"

namespace engine {

class SpriteRenderer;
class Transform;

class Rig : public Component {
public:
    // Builds the parts under `owner` and adds the Rig to it. Null (logged) when the rig cannot be loaded.
    static Rig* Build(GameObject& owner, std::string_view folder, int sortingOrder = 0);
    static Rig* Build(GameObject& owner, const RigData& data, int sortingOrder = 0);

    const RigData* data() const { return _data; }
    Transform* Part(std::string_view name) const;
    Transform* Slot(std::string_view name) const;
    Transform* Point(std::string_view name) const;
    SpriteRenderer* PartRenderer(std::string_view name) const;
    SpriteRenderer* SlotRenderer(std::string_view name) const;

    // Every part and slot renderer moves to this sorting order (the parts keep their order among themselves).
    void SetSortingOrder(int order);
    int sortingOrder() const { return _sortingOrder; }

private:
    struct Named {
        std::string name;
        Transform* transform;
        SpriteRenderer* renderer;
        ObjectId id;  // a part the game destroyed reads as absent
    };
    const Named* FindIn(const std::vector<Named>& list, std::string_view name) const;
    const RigData* _data = nullptr;
    std::vector<Named> _parts, _slots, _points;
    int _sortingOrder = 0;
};

}  // namespace engine
