// Every kind the game can put on the field has its art: a rig with the states its animator plays and the
// anchors its code reads, and a sprite for every item a level can hand out. Kinds come from the enumeration
// tables, so a new kind without art fails here rather than showing nothing in a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/TheEnumManager.hpp"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using E = TheEnumManager;

const fs::path kSprites = fs::path(LASTLINE_SOURCE_DIR) / "assets" / "sprites";

json load(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

// Checks one rig folder for its states and points; returns what is missing, one line each.
std::string missing(const fs::path& folder, const std::vector<std::string>& states,
                    const std::vector<std::string>& points) {
    std::string out;
    const json rig = load(folder / "rig.json"), anims = load(folder / "anims.json");
    if (!rig.is_object()) return folder.string() + ": no readable rig.json\n";
    if (!anims.is_object() || !anims.contains("states")) return folder.string() + ": no readable anims.json\n";
    for (const auto& s : states)
        if (!anims["states"].contains(s)) out += folder.string() + ": state " + s + " missing\n";
    for (const auto& p : points)
        if (!rig.contains("points") || !rig["points"].contains(p))
            out += folder.string() + ": point " + p + " missing\n";
    return out;
}

TEST(Content, EveryZombieKindHasItsRigStatesAndAnchors) {
    for (std::string_view name : E::Names<E::ZOMBIE>()) {
        const std::string kind(name);
        std::vector<std::string> states{"move", "attack", "die"}, points{"hp_bar", "center", "freeze"};
        if (kind == "ruoi" || kind == "muoi") {
            states = {"hover", "shoot", "die"};
            points.push_back("muzzle");
        } else if (kind.rfind("boss_", 0) == 0) {
            states = {"walk", "stand", "attack", "die"};
            points.push_back("muzzle");
        }
        EXPECT_EQ(missing(kSprites / "zombies" / kind, states, points), "") << kind;
    }
}

TEST(Content, EveryGunAndTheSoldierHaveTheirStates) {
    for (std::string_view name : E::Names<E::WEAPON>())
        EXPECT_EQ(missing(kSprites / "weapons" / std::string(name), {"idle", "shooting"}, {"muzzle"}), "") << name;
    EXPECT_EQ(missing(kSprites / "characters" / "soldier", {"idle", "shooting", "walking", "throwing"},
                      {"gun_holder", "throw_start"}),
              "");
}

TEST(Content, EveryZombieItemHasASprite) {
    auto check = [](const char* folder, const auto& names) {
        for (std::string_view name : names) {
            if (name.rfind("NO_", 0) == 0) continue;  // "no item" draws nothing
            const fs::path file = kSprites / "items" / folder / (std::string(name) + ".svg");
            EXPECT_TRUE(fs::is_regular_file(file)) << file;
        }
    };
    check("hats", E::Names<E::HAT_OF_ZOMBIE>());
    check("weapons", E::Names<E::WEAPON_OF_ZOMBIE>());
    check("shields", E::Names<E::SHIELD_OF_ZOMBIE>());
}

}  // namespace
