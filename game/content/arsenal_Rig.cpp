/*
 * Turns a rig's JSON description into a tree of game objects and an index of them by name.
 * BuildRig first creates the parts in file order, then AddAnchors hangs the slots and points on
 * them, which works only once the parts are in the index. Both stages fill the same BuiltRig,
 * through which callers later find a part or anchor. An entry that names an unknown part is left
 * out, and the rest of the rig is still built.
 */
#include "game/content/arsenal_Rig.hpp"

#include "engine/core/Transform.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace arsenal_content {

// Uses find rather than operator[], so asking for an unknown name gives null and adds no empty
// entry to the map.
engine::GameObject* BuiltRig::Part(const std::string& name) const {
    auto it = parts.find(name);
    return it == parts.end() ? nullptr : it->second;
}

engine::GameObject* BuiltRig::Anchor(const std::string& name) const {
    auto it = anchors.find(name);
    return it == anchors.end() ? nullptr : it->second;
}

namespace {
// Accepts only an array that starts with two numbers; anything else, including an absent field
// passed in as null, gives the fallback.
engine::Vector3 Vec(const nlohmann::json& j, engine::Vector3 fallback) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), 0};
}

// "../muzzle_flash/large.svg" relative to "sprites/weapons/m134" -> "sprites/weapons/muzzle_flash/large".
std::string ResolveSprite(const std::string& folder, std::string file) {
    if (file.size() > 4 && file.substr(file.size() - 4) == ".svg") file.resize(file.size() - 4);
    std::string base = folder;
    // Each leading "../" drops one folder from the end of the base: "../../effects/a.svg" in
    // "sprites/weapons/m134" becomes "sprites/effects/a". Once the base is used up, the file name
    // stands alone without a leading slash.
    while (file.rfind("../", 0) == 0) {
        file.erase(0, 3);
        const size_t slash = base.rfind('/');
        base = slash == std::string::npos ? std::string{} : base.substr(0, slash);
    }
    return base.empty() ? file : base + "/" + file;
}

void AddAnchors(engine::World& world, BuiltRig& rig, const nlohmann::json& table, int baseOrder, bool drawable) {
    // A rig without slots or points arrives here as null and gets no anchors.
    if (!table.is_object()) return;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const nlohmann::json& a = it.value();
        engine::GameObject* part = rig.Part(a.value("part", std::string{"root"}));
        if (!part) continue;
        if (rig.anchors.count(it.key())) continue;  // a slot and a point of the same name share one anchor
        engine::GameObject* obj = world.CreateObject(it.key(), part);
        obj->transform().SetLocalPosition(Vec(a.value("position", nlohmann::json{}), {}));
        obj->transform().SetLocalRotation(a.value("rotation", 0.0f));
        obj->transform().SetLocalScale(Vec(a.value("scale", nlohmann::json{}), {1, 1, 1}));
        if (drawable) {
            // The renderer gets its order but no sprite, so a slot has its place in the drawing
            // order before anything is put in it.
            auto* sr = obj->AddComponent<engine::SpriteRenderer>();
            sr->sortingOrder = baseOrder + a.value("order", 0);
        }
        rig.anchors[it.key()] = obj;
    }
}
}  // namespace

BuiltRig BuildRig(engine::World& world, engine::GameObject& owner, const std::string& folder, int baseOrder) {
    BuiltRig rig;
    const std::optional<nlohmann::json> json = engine::LoadJsonAsset(folder + "/rig");
    if (!json || !json->contains("parts") || !(*json)["parts"].is_array()) {
        engine::Log("Arsenal").error("{}/rig.json: missing or without parts", folder);
        return rig;
    }
    for (const nlohmann::json& p : (*json)["parts"]) {
        const std::string name = p.value("name", std::string{});
        const std::string parentName = p.value("parent", std::string{});
        // The parent is looked up among the parts built so far, so the file must list a parent
        // before its children. A part listed too early is skipped, and so are the parts that hang
        // on it.
        engine::GameObject* parent = parentName.empty() ? &owner : rig.Part(parentName);
        if (name.empty() || !parent) continue;
        engine::GameObject* obj = world.CreateObject(name, parent);
        obj->transform().SetLocalPosition(Vec(p.value("position", nlohmann::json{}), {}));
        obj->transform().SetLocalRotation(p.value("rotation", 0.0f));
        obj->transform().SetLocalScale(Vec(p.value("scale", nlohmann::json{}), {1, 1, 1}));
        if (p.contains("sprite") && p["sprite"].is_string()) {
            auto* sr = obj->AddComponent<engine::SpriteRenderer>();
            sr->SetSprite(ResolveSprite(folder, p["sprite"].get<std::string>()));
            // With a baseOrder of 10, a part of order 3 is drawn at 13, so the whole rig can be
            // moved in front of or behind others without editing its file.
            sr->sortingOrder = baseOrder + p.value("order", 0);
        }
        if (p.value("hidden", false)) obj->SetActive(false);
        // Hidden parts are indexed as well, so callers can find them and switch them on.
        rig.parts[name] = obj;
        if (name == "root") rig.root = obj;
    }
    // Slots go first because the first anchor of a name is kept: a name used in both tables must
    // end up as the one with a renderer.
    AddAnchors(world, rig, json->value("slots", nlohmann::json{}), baseOrder, true);
    AddAnchors(world, rig, json->value("points", nlohmann::json{}), baseOrder, false);
    return rig;
}

}  // namespace arsenal_content
