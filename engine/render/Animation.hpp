// Animation data as the art stores it beside the sprites: a character's skeleton ("<folder>/rig.json") and its
// named states, each a clip of keyframed tracks on the parts ("<folder>/anims.json"). Plain data, loaded once
// through Resources (Resources::Load<RigData>("sprites/zombies/zombie_1/rig")) and shared by every character of
// that kind. Track values are offsets from the rig's rest pose. The format is described in docs/art-format.md.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// The longest clip a set may hold, in seconds.
inline constexpr float kMaxClipLength = 3600;

struct RigPart {
    std::string name;
    int parent = -1;     // index of the parent part; -1: hangs under the object
    std::string sprite;  // asset path of the SVG ("sprites/zombies/zombie_1/torso.svg"); "" for a bare part
    Vector2 position;    // rest pose in the parent's space (world units, y up)
    float rotation = 0;  // degrees, counter-clockwise
    Vector2 scale{1, 1};
    std::optional<Vector2> pivot;  // sprite pixels from the top-left, when the rig gives it
    int order = 0;                 // draw order within the character
    bool hidden = false;
};

struct RigAnchor {  // a slot (where the game puts a sprite) or a point (a named place)
    std::string name;
    int part = 0;
    Vector2 position;
    float rotation = 0;
    int order = 0;  // slots only
};

struct RigData {
    std::string name;
    std::string folder;  // asset folder the paths are relative to
    float pixelsPerUnit = 100;
    std::vector<RigPart> parts;
    std::vector<RigAnchor> slots, points;
    Vector2 hitboxCenter, hitboxSize;
    std::map<std::string, Vector2> effectScale;

    int FindPart(std::string_view name) const;
    // "<folder>/rig.json"; none when missing, one log line naming the file and field when malformed.
    static std::unique_ptr<RigData> LoadResource(std::string_view resourcePath);
    // Parses a document already in memory (tests, the fuzzer); `file` names it in errors.
    static std::unique_ptr<RigData> Parse(std::string_view text, std::string_view file);
};

enum class TrackProperty { Position, Rotation, Scale, Color, Sprite };
enum class Interpolation { Linear, Smooth, Step };

struct Keyframe {
    float time = 0;
    float v[4] = {0, 0, 0, 0};  // rotation: v[0]; position, scale: v[0..1]; colour: v[0..3]
    std::string sprite;         // sprite tracks: asset path of the SVG
};

struct AnimTrack {
    std::string part;
    TrackProperty property = TrackProperty::Rotation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // times rising

    // The value at clip time t (held before the first key and after the last). Not for sprite tracks.
    void Sample(float t, float out[4]) const;
    // The index of the key in force at t (sprite tracks, step tracks).
    size_t KeyAt(float t) const;
};

struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    // Clip time for `time` seconds since the clip started.
    float ClipTime(float time) const;
};

// A condition on the animator's parameters.
struct AnimCondition {
    enum class Op { Equals, NotEquals, Greater, Less, IsTrue, IsFalse };
    std::string parameter;
    Op op = Op::Equals;
    int value = 0;
};

// From `from` ("*": any state other than `to`) to `to` when every condition holds; with exitAtEnd also only
// once the current clip has played to its end (a one-shot that returns to idle).
struct AnimTransition {
    std::string from, to;
    std::vector<AnimCondition> conditions;
    bool exitAtEnd = false;
};

struct AnimationSet {
    std::string folder;
    std::string defaultState;
    std::vector<AnimClip> states;
    std::vector<AnimTransition> transitions;  // optional "transitions" list in the file

    const AnimClip* Find(std::string_view state) const;
    // "<folder>/anims.json"; none when missing, one log line naming the file and field when malformed. Every
    // track must name a part of "<folder>/rig.json" when that rig exists.
    static std::unique_ptr<AnimationSet> LoadResource(std::string_view resourcePath);
    // Parses a document already in memory (tests, the fuzzer); `file` names it in errors; with `rig`, tracks
    // must name its parts.
    static std::unique_ptr<AnimationSet> Parse(std::string_view text, std::string_view file,
                                               const RigData* rig = nullptr);
};

// The folder part of a resource path ("sprites/zombies/zombie_1/rig" -> "sprites/zombies/zombie_1").
std::string FolderOf(std::string_view resourcePath);
// A path relative to a folder, with "../" steps resolved ("sprites/weapons/ak47" + "../muzzle_flash/small.svg").
std::string ResolveRelative(std::string_view folder, std::string_view relative);

}  // namespace engine
