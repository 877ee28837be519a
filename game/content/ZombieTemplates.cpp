#include "game/content/ZombieTemplates.hpp"

#include <optional>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "game/content/zombies2_Templates.hpp"
#include "game/level/NormalZombie.hpp"
#include "game/level/TextValue.hpp"
#include "game/level/TimeLife.hpp"
#include "game/level/ZombieData.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The few fields of a rig the template needs; the drawing of the parts reads the same file.
struct Rig {
    struct Part {
        std::string name, parent;
        Vector2 position{};
        float rotation = 0;
        Vector2 scale{1, 1};
        bool hidden = false;
    };
    struct Anchor {
        std::string part;
        Vector2 position{};
        float rotation = 0;
        Vector2 scale{1, 1};
    };
    std::vector<Part> parts;
    std::vector<std::pair<std::string, Anchor>> slots, points;
    Vector2 hitCenter{0, 0.9f}, hitSize{0.8f, 1.8f};
    Vector2 freezeScale{1, 1}, fireScale{1, 1};
};

Vector2 ReadVec(const nlohmann::json& j, const char* key, Vector2 fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

std::optional<Rig> LoadRig(std::string_view kind) {
    const std::string path = "sprites/zombies/" + std::string(kind) + "/rig";
    std::optional<nlohmann::json> j = engine::LoadJsonAsset(path);
    if (!j || !j->is_object()) {
        engine::Log("Content").error("{}.json: missing or not an object", path);
        return std::nullopt;
    }
    Rig rig;
    static const nlohmann::json kNone = nlohmann::json::object();
    auto field = [&](const char* key) -> const nlohmann::json& {
        auto it = j->find(key);
        return it == j->end() ? kNone : *it;
    };
    for (const auto& p : field("parts")) {
        if (!p.is_object()) continue;
        Rig::Part part;
        part.name = p.value("name", "");
        part.parent = p.value("parent", "");
        part.position = ReadVec(p, "position", {});
        part.rotation = p.value("rotation", 0.0f);
        part.scale = ReadVec(p, "scale", {1, 1});
        part.hidden = p.value("hidden", false);
        rig.parts.push_back(part);
    }
    auto anchors = [&](const char* key, auto& out) {
        const nlohmann::json& node = field(key);
        if (!node.is_object()) return;
        for (const auto& [name, a] : node.items()) {
            if (!a.is_object()) continue;
            Rig::Anchor anchor;
            anchor.part = a.value("part", "root");
            anchor.position = ReadVec(a, "position", {});
            anchor.rotation = a.value("rotation", 0.0f);
            anchor.scale = ReadVec(a, "scale", {1, 1});
            out.emplace_back(name, anchor);
        }
    };
    anchors("slots", rig.slots);
    anchors("points", rig.points);
    if (auto hb = j->find("hitbox"); hb != j->end()) {
        rig.hitCenter = ReadVec(*hb, "center", rig.hitCenter);
        rig.hitSize = ReadVec(*hb, "size", rig.hitSize);
    }
    if (auto es = j->find("effectScale"); es != j->end()) {
        rig.freezeScale = ReadVec(*es, "freeze", rig.freezeScale);
        rig.fireScale = ReadVec(*es, "fire", rig.fireScale);
    }
    return rig;
}

engine::Transform* FindPart(GameObject& root, const std::string& name) {
    if (name.empty() || name == "root") {
        engine::Transform* r = root.transform().Find("root");
        return r ? r : &root.transform();
    }
    std::vector<engine::Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name() == name) return t;
        for (engine::Transform* c : t->children())
            stack.push_back(c);
    }
    return nullptr;
}

GameObject* BuildZombie(engine::World& world, TheEnumManager::ZOMBIE kind, const Rig& rig) {
    const std::string name(TheEnumManager::ToName(kind));
    GameObject* obj = world.CreateObject("Zombie_" + name);
    obj->SetTag("Zombie");
    Zombie* z = AddZombieBehaviour(*obj, kind);
    z->DATA = engine::Resources::Load<ZombieData>(ZombieData::ResourcePath(kind));

    for (const Rig::Part& p : rig.parts) {
        engine::Transform* parent = p.parent.empty() ? &obj->transform() : FindPart(*obj, p.parent);
        GameObject* part = world.CreateObject(p.name, parent ? &parent->gameObject() : obj);
        part->transform().SetLocalPosition(p.position);
        part->transform().SetLocalRotation(p.rotation);
        part->transform().SetLocalScale({p.scale.x, p.scale.y, 1});
        if (p.hidden) part->SetActive(false);
    }
    auto place = [&](const std::string& objName, const Rig::Anchor& a) {
        engine::Transform* parent = FindPart(*obj, a.part);
        GameObject* g = world.CreateObject(objName, parent ? &parent->gameObject() : obj);
        g->transform().SetLocalPosition(a.position);
        g->transform().SetLocalRotation(a.rotation);
        g->transform().SetLocalScale({a.scale.x, a.scale.y, 1});
        return g;
    };
    for (const auto& [slot, a] : rig.slots) {
        GameObject* g = place("slot_" + slot, a);
        g->SetActive(false);  // an empty slot draws nothing
        if (slot == "hat") z->sprItem_Hat = g;
        if (slot == "weapon") z->sprItem_Weapon = g;
        if (slot == "shield") z->sprItem_Shield = g;
    }
    for (const auto& [point, a] : rig.points) {
        GameObject* g = place("point_" + point, a);
        if (point == "center") z->_tranOfCenter = &g->transform();
        if (point == "freeze") z->_tranOfFreeze = &g->transform();
        if (point == "hp_bar") {
            // The bar is a child of the anchor, so scaling it to the HP fraction leaves the anchor alone.
            GameObject* bar = world.CreateObject("hp_fill", g);
            z->_tranOfHpBar = &bar->transform();
        }
    }
    auto* box = obj->AddComponent<engine::BoxCollider2D>();
    box->offset = rig.hitCenter;
    box->size = rig.hitSize;
    z->vScaleOfFree = {rig.freezeScale.x, rig.freezeScale.y, 1};
    z->vScaleOfFire = {rig.fireScale.x, rig.fireScale.y, 1};
    FinishZombieTemplate(*obj, *z);
    return obj;
}

engine::Prefab EffectPrefab(const std::string& name, float life, TimeLife::TYPE type, bool text = false) {
    return {name, [name, life, type, text](engine::World& world) {
                GameObject* g = world.CreateObject(name);
                auto* tl = g->AddComponent<TimeLife>();
                tl->fTimeLife = life;
                tl->eType = type;
                if (text) g->AddComponent<TextValue>();
                return g;
            }};
}

}  // namespace

void RegisterZombieTemplates() {
    for (int i = 0; i < TheEnumManager::Count<TheEnumManager::ZOMBIE>(); ++i) {
        const auto kind = static_cast<TheEnumManager::ZOMBIE>(i);
        const std::string name(TheEnumManager::ToName(kind));
        engine::World::RegisterPrefab({"Zombie_" + name, [kind, name](engine::World& world) -> GameObject* {
                                           // The rig is read once per kind; the file does not change while running.
                                           static std::unordered_map<std::string, std::optional<Rig>> rigs;
                                           auto it = rigs.find(name);
                                           if (it == rigs.end()) it = rigs.emplace(name, LoadRig(name)).first;
                                           if (!it->second) return nullptr;
                                           return BuildZombie(world, kind, *it->second);
                                       }});
    }
}

void RegisterZombieEffectTemplates() {
    using T = TimeLife::TYPE;
    engine::World::RegisterPrefab(EffectPrefab("Effect_blood_of_zombie", 3.0f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_zombie_blood_exploison", 0.6f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_fire_of_enemies", 4.0f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_effect_freeze", 30.0f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_text_blood", 0.8f, T::Active, true));
    engine::World::RegisterPrefab(EffectPrefab("Effect_remove_item", 1.0f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_main_exploison", 0.7f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_big_blood", 1.5f, T::Destroy));
    engine::World::RegisterPrefab(EffectPrefab("Effect_blood_boss", 3.0f, T::Destroy));
    engine::World::RegisterPrefab(EffectPrefab("Effect_explosion_boss", 1.2f, T::Destroy));
}

}  // namespace content
