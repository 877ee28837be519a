// RigPose: reads a character's rig.json and anims.json (format in docs/art-format.md) and works out where
// every part is at a time t of a clip. It is the reference for the engine's Animator: the same rest pose,
// the same offsets, the same interpolation and inheritance rules, written small enough to read in one go.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace svgpreview {

// A 2D affine map, world units, y up: (x, y) -> (a x + c y + e, b x + d y + f).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Affine operator*(const Affine& o) const;
    std::array<double, 2> apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
};

struct RigPart {
    std::string name;
    std::string parent;  // empty: the character's own transform
    std::string sprite;  // empty: a bare transform (root, slot holders)
    std::array<double, 2> position{0, 0};
    double rotation = 0;  // degrees, counter-clockwise
    std::array<double, 2> scale{1, 1};
    std::array<double, 2> pivot{0, 0};  // pixels from the sprite's top-left corner
    int order = 0;
    bool hidden = false;  // starts hidden: the game shows it (a throwing arm, a muzzle flash)
};

struct RigSlot {
    std::string name, part;
    std::array<double, 2> position{0, 0};
    double rotation = 0;
    std::array<double, 2> scale{1, 1};
    int order = 0;
};

struct Rig {
    std::filesystem::path folder;
    std::string name;
    double pixelsPerUnit = 100;
    std::vector<RigPart> parts;
    std::vector<RigSlot> slots;
    std::map<std::string, std::pair<std::string, std::array<double, 2>>> points;
    std::array<double, 4> hitbox{0, 0, 0, 0};  // centre x, y, width, height
    int indexOf(const std::string& part) const;
};

struct Track {
    std::string part, property, interpolation = "linear";
    std::vector<double> times;
    std::vector<std::vector<double>> values;  // numeric properties
    std::vector<std::string> sprites;         // sprite swaps
};

struct Clip {
    double length = 1;
    bool loop = false;
    std::vector<Track> tracks;
};

// One drawable thing of a posed character, in draw order.
struct PosedSprite {
    std::filesystem::path file;
    Affine world;                     // maps sprite-local units (pivot at 0, y up) to world units
    std::array<double, 2> pivotPx{};  // pivot in the sprite's pixels
    std::array<double, 4> color{1, 1, 1, 1};
    int order = 0;
};

Rig loadRig(const std::filesystem::path& file);
std::map<std::string, Clip> loadClips(const std::filesystem::path& file);

// Pose the rig with `clip` at `time` seconds (no clip: rest pose). `items` puts a sprite into a slot by name.
// Hidden parts (and their children) are left out unless named in `show`.
std::vector<PosedSprite> pose(const Rig& rig, const Clip* clip, double time,
                              const std::map<std::string, std::filesystem::path>& items,
                              const std::vector<std::string>& show = {}, std::vector<Affine>* transforms = nullptr);

// World transform of every part (rig order) in that pose; a point of a part maps through it.
std::vector<Affine> partTransforms(const Rig& rig, const Clip* clip, double time);

// Pivot of a loose sprite: the origin of its SVG user space, read from the viewBox.
std::optional<std::array<double, 4>> readViewBox(const std::filesystem::path& svg);

}  // namespace svgpreview
