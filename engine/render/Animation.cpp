// Sections: paths · a small checked reader · rig.json · anims.json · sampling
#include "engine/render/Animation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "engine/core/Resources.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"

namespace engine {

using nlohmann::json;

// ---------------------------------------------------------------------------
// paths

std::string FolderOf(std::string_view path) {
    // A path with no slash has no folder and gives "". The npos test matters because substr(0,
    // npos) would return the whole path, so "rig" would be taken for its own folder.
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// Both strings go through one stack of path pieces, so a ".." at the start of the relative path
// removes the end of the folder. For "sprites/weapons/ak47" and "../muzzle_flash/small.svg" the
// stack is [sprites, weapons, ak47], ".." pops ak47, and the result is
// "sprites/weapons/muzzle_flash/small.svg".
std::string ResolveRelative(std::string_view folder, std::string_view relative) {
    std::vector<std::string> parts;
    auto push = [&](std::string_view s) {
        size_t start = 0;
        // The last piece sets start to size + 1, which ends the loop. An empty string passes once
        // with an empty piece, which is dropped, so an empty folder adds nothing.
        while (start <= s.size()) {
            size_t end = s.find('/', start);
            if (end == std::string_view::npos) end = s.size();
            std::string_view piece = s.substr(start, end - start);
            if (piece == "..") {
                // A ".." with nothing left to pop is ignored, so the result never starts with
                // "..".
                if (!parts.empty()) parts.pop_back();
            } else if (!piece.empty() && piece != ".") {
                parts.emplace_back(piece);
            }
            start = end + 1;
        }
    };
    push(folder);
    push(relative);
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

// ---------------------------------------------------------------------------
// a small checked reader: every problem is logged as "<file>: <field>: <problem>" and spoils the load

namespace {

// Carries the file name for messages and one flag for the whole document. The readers report a
// problem and return, and the parsers mostly go on to the next field, so one load can list several
// problems. `at` is the path of the enclosing object with its trailing dot, as in "parts[2].", to
// which the key is added.
struct Checker {
    std::string file;
    // Goes from true to false and is never set back, so the parsers can ignore the readers' return
    // values and test it once at the end.
    bool ok = true;

    // A list (or object of names) of at most kMaxJsonListLength entries. A longer one is refused before it is
    // walked: no rig or clip comes near it, and a damaged or hostile file would otherwise make the loader, and
    // everything built from it, crawl.
    bool Bounded(const json& j, const std::string& field) {
        if (j.size() <= kMaxJsonListLength) return true;
        Fail(field, "more than " + std::to_string(kMaxJsonListLength) + " entries");
        return false;
    }
    // "format": absent, or a version this reader knows.
    void Format(const json& root) {
        if (!root.contains("format")) return;
        // The type is tested first because get on a value that is not a number throws. A 1.0 or a
        // "1" is refused too: neither is stored as an integer.
        if (!root["format"].is_number_integer() || root["format"].get<long long>() != 1)
            Fail("format", "unknown format (this game reads format 1)");
    }

    void Fail(const std::string& field, std::string_view problem) {
        ok = false;
        Log("Resources").error("{}: {}: {}", file, field, problem);
    }
    bool Number(const json& j, const std::string& field, float& out) {
        // Finite as a float, not only as the double the parser read: 1e39 would turn into infinity.
        if (!j.is_number() || !std::isfinite(static_cast<float>(j.get<double>()))) {
            Fail(field, "expected a number");
            return false;
        }
        // Written once the value has passed, so after a failure the caller's variable still holds
        // its default.
        out = j.get<float>();
        return true;
    }
    // A list of exactly n numbers.
    bool Numbers(const json& j, const std::string& field, float* out, size_t n) {
        // The exact length is also what keeps the loop inside the caller's array, which has room
        // for n floats. If an element fails, those before it have already been written.
        if (!j.is_array() || j.size() != n) {
            Fail(field, "expected a list of " + std::to_string(n) + " numbers");
            return false;
        }
        for (size_t i = 0; i < n; ++i)
            if (!Number(j[i], field + "[" + std::to_string(i) + "]", out[i])) return false;
        return true;
    }
    // An absent optional key counts as success and leaves `out` at its default. The pair is read
    // into a local array first, so a bad second number does not leave `out` half changed.
    bool Vec2(const json& obj, const char* key, const std::string& at, Vector2& out, bool required) {
        if (!obj.contains(key)) {
            if (required) Fail(at + key, "missing");
            return !required;
        }
        float v[2];
        if (!Numbers(obj[key], at + key, v, 2)) return false;
        out = {v[0], v[1]};
        return true;
    }
    bool Float(const json& obj, const char* key, const std::string& at, float& out, bool required) {
        if (!obj.contains(key)) {
            if (required) Fail(at + key, "missing");
            return !required;
        }
        return Number(obj[key], at + key, out);
    }
    // Always optional: an absent key leaves the default in place and returns true.
    bool Int(const json& obj, const char* key, const std::string& at, int& out) {
        if (!obj.contains(key)) return true;
        // The unsigned test is needed beside in_range because the parser keeps large positive
        // numbers as unsigned 64-bit. 18446744073709551615 read as long long becomes -1, which
        // would pass in_range on its own. Fractions, even 3.0, are refused.
        if (!obj[key].is_number_integer() || !std::in_range<int>(obj[key].get<long long>()) ||
            (obj[key].is_number_unsigned() && obj[key].get<unsigned long long>() > INT32_MAX)) {
            Fail(at + key, "expected a whole number");
            return false;
        }
        out = obj[key].get<int>();
        return true;
    }
    bool Bool(const json& obj, const char* key, const std::string& at, bool& out) {
        if (!obj.contains(key)) return true;
        if (!obj[key].is_boolean()) {
            Fail(at + key, "expected true or false");
            return false;
        }
        out = obj[key].get<bool>();
        return true;
    }
    // `required` asks for the key to be present, not for text in it: "" is accepted. Callers that
    // treat an empty name differently test for it themselves.
    bool String(const json& obj, const char* key, const std::string& at, std::string& out, bool required) {
        if (!obj.contains(key)) {
            if (required) Fail(at + key, "missing");
            return !required;
        }
        if (!obj[key].is_string()) {
            Fail(at + key, "expected a string");
            return false;
        }
        out = obj[key].get<std::string>();
        return true;
    }
};

// Reads "slots" or "points", which share one layout. The rig's parts must be filled in before the
// call, since each anchor's part name is turned into an index here. The result is the state of the
// whole document so far, not of this list alone.
bool Anchors(Checker& c, const json& root, const char* key, const RigData& rig, std::vector<RigAnchor>& out) {
    if (!root.contains(key)) return true;
    const json& list = root[key];
    if (!list.is_object()) {
        c.Fail(key, "expected an object of names");
        return false;
    }
    if (!c.Bounded(list, key)) return false;
    for (const auto& [name, a] : list.items()) {
        std::string at = std::string(key) + "." + name + ".";
        if (!a.is_object()) {
            // The trailing dot is cut so that the message names the object itself, "slots.hand"
            // rather than "slots.hand.".
            c.Fail(at.substr(0, at.size() - 1), "expected an object");
            continue;
        }
        RigAnchor anchor;
        anchor.name = name;
        std::string part;
        c.String(a, "part", at, part, true);
        anchor.part = rig.FindPart(part);
        // A missing "part" has already been reported by String and leaves the name empty, so the
        // test for an empty name avoids a second message about the same field.
        if (!part.empty() && anchor.part < 0) c.Fail(at + "part", "unknown part '" + part + "'");
        c.Vec2(a, "position", at, anchor.position, true);
        c.Float(a, "rotation", at, anchor.rotation, false);
        c.Int(a, "order", at, anchor.order);
        out.push_back(std::move(anchor));
    }
    return c.ok;
}

}  // namespace

// ---------------------------------------------------------------------------
// rig.json

int RigData::FindPart(std::string_view name) const {
    // A plain scan with an exact, case-sensitive match. ParseRig refuses a rig in which a name
    // appears twice, so in a loaded rig the first match is the one match.
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Stops at once when there is no usable root or parts list. Any lesser problem is logged and
// reading goes on, and the rig is thrown away at the end if anything was wrong, so a caller never
// gets a half-read one.
std::unique_ptr<RigData> ParseRig(const json& root, Checker& c, const std::string& folder) {
    if (!root.is_object()) {
        c.Fail("(root)", "expected an object");
        return nullptr;
    }
    c.Format(root);
    auto rig = std::make_unique<RigData>();
    rig->folder = folder;
    c.String(root, "name", "", rig->name, false);
    // Sprite sizes are divided by it: zero, a negative or a non-finite density makes every part vanish or blow up.
    if (c.Float(root, "pixelsPerUnit", "", rig->pixelsPerUnit, false) &&
        !(rig->pixelsPerUnit > 0 && rig->pixelsPerUnit <= 100000))
        c.Fail("pixelsPerUnit", "must be above 0 (and at most 100000)");
    // contains must come before the look-ups: operator[] on a const json object may not be given a
    // missing key.
    if (!root.contains("parts") || !root["parts"].is_array() || root["parts"].empty()) {
        c.Fail("parts", "expected a non-empty list");
        return nullptr;
    }
    const json& parts = root["parts"];
    if (!c.Bounded(parts, "parts")) return nullptr;
    std::unordered_map<std::string, int> indexOf;  // names seen so far: parents come before children
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string at = "parts[" + std::to_string(i) + "].";
        const json& p = parts[i];
        if (!p.is_object()) {
            c.Fail(at.substr(0, at.size() - 1), "expected an object");
            continue;
        }
        RigPart part;
        c.String(p, "name", at, part.name, true);
        // The earlier entry keeps the name in indexOf, since emplace does not replace it, but the
        // load has failed by then anyway.
        if (indexOf.count(part.name)) c.Fail(at + "name", "'" + part.name + "' appears twice");
        std::string parent;
        c.String(p, "parent", at, parent, false);
        if (!parent.empty()) {
            auto it = indexOf.find(parent);
            // A part's own name is added to indexOf after this look-up, so a part can't name
            // itself or a later part as parent. In a loaded rig a parent's index is therefore
            // lower than its child's: there are no cycles, and one forward pass meets each parent
            // before its children.
            part.parent = it == indexOf.end() ? -1 : it->second;
            if (part.parent < 0) c.Fail(at + "parent", "unknown part '" + parent + "' (parents come before children)");
        }
        std::string sprite;
        c.String(p, "sprite", at, sprite, false);
        // An empty path must stay empty, since that marks a part without a picture.
        // ResolveRelative would turn "" into the rig's folder.
        if (!sprite.empty()) part.sprite = ResolveRelative(rig->folder, sprite);
        c.Vec2(p, "position", at, part.position, false);
        c.Float(p, "rotation", at, part.rotation, false);
        c.Vec2(p, "scale", at, part.scale, false);
        // The optional stays empty when the key is absent, which differs from a pivot of (0, 0). A
        // local is read first so that a malformed pivot does not fill it.
        if (p.contains("pivot")) {
            Vector2 pivot;
            if (c.Vec2(p, "pivot", at, pivot, true)) part.pivot = pivot;
        }
        c.Int(p, "order", at, part.order);
        c.Bool(p, "hidden", at, part.hidden);
        // The index is the size of the list before the push, not i, because entries that are not
        // objects are skipped: if entry 1 is skipped, entry 2 becomes part 1. It must also come
        // before the move on the next line, which empties part.name.
        indexOf.emplace(part.name, static_cast<int>(rig->parts.size()));
        rig->parts.push_back(std::move(part));
    }
    // Slots and points come after the parts loop because Anchors looks their part names up in the
    // finished list.
    Anchors(c, root, "slots", *rig, rig->slots);
    Anchors(c, root, "points", *rig, rig->points);
    if (root.contains("hitbox") && root["hitbox"].is_object()) {
        c.Vec2(root["hitbox"], "center", "hitbox.", rig->hitboxCenter, true);
        c.Vec2(root["hitbox"], "size", "hitbox.", rig->hitboxSize, true);
    }
    if (root.contains("effectScale") && root["effectScale"].is_object() &&
        c.Bounded(root["effectScale"], "effectScale"))
        for (const auto& [name, v] : root["effectScale"].items()) {
            float s[2];
            if (c.Numbers(v, "effectScale." + name, s, 2)) rig->effectScale[name] = {s[0], s[1]};
        }
    // Problems that were logged and stepped over above take effect here.
    if (!c.ok) return nullptr;
    return rig;
}

}  // namespace

std::unique_ptr<RigData> RigData::LoadResource(std::string_view resourcePath) {
    std::optional<json> doc = LoadJsonAsset(resourcePath);
    if (!doc) return nullptr;
    // The resource path has no extension, so ".json" is added to make the messages name the real
    // file.
    Checker c{std::string(resourcePath) + ".json"};
    return ParseRig(*doc, c, FolderOf(resourcePath));
}

std::unique_ptr<RigData> RigData::Parse(std::string_view text, std::string_view file) {
    std::optional<json> doc = ParseJson(text, file);
    if (!doc) return nullptr;
    Checker c{std::string(file)};
    // `file` does more than label errors: its folder is the base for the sprite paths, so
    // "a/rig.json" resolves "torso.svg" to "a/torso.svg".
    return ParseRig(*doc, c, FolderOf(file));
}

// ---------------------------------------------------------------------------
// anims.json

namespace {

// The property is read before the keys because it decides what a key's value looks like: one
// number, two, four, or a sprite path. `length` must be the clip's final length, since key times
// are checked against it. Like Anchors, it returns the state of the whole document, and ParseSet
// relies on the flag instead.
bool ReadTrack(Checker& c, const json& t, const std::string& at, const std::string& folder, float length,
               AnimTrack& track) {
    c.String(t, "part", at, track.part, true);
    // An absent "interpolation" leaves `interp` at "linear", which the chain below accepts like a
    // written one.
    std::string prop, interp = "linear";
    c.String(t, "property", at, prop, true);
    c.String(t, "interpolation", at, interp, false);
    static const std::pair<const char*, TrackProperty> kProps[] = {{"position", TrackProperty::Position},
                                                                   {"rotation", TrackProperty::Rotation},
                                                                   {"scale", TrackProperty::Scale},
                                                                   {"color", TrackProperty::Color},
                                                                   {"sprite", TrackProperty::Sprite}};
    bool known = false;
    for (auto& [n, p] : kProps)
        if (prop == n) {
            track.property = p;
            known = true;
        }
    // A missing property was already reported by String, so an empty one is not reported again.
    if (!known && !prop.empty()) c.Fail(at + "property", "unknown value '" + prop + "'");
    if (interp == "linear")
        track.interpolation = Interpolation::Linear;
    else if (interp == "smooth")
        track.interpolation = Interpolation::Smooth;
    else if (interp == "step")
        track.interpolation = Interpolation::Step;
    else
        c.Fail(at + "interpolation", "unknown value '" + interp + "'");
    // Sprites can't be blended, so a sprite track steps whatever valid mode the file gives.
    if (track.property == TrackProperty::Sprite) track.interpolation = Interpolation::Step;

    // At least one key is required because Sample reads the first and last key without checking
    // that there are any.
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) {
        c.Fail(at + "keys", "expected a non-empty list of [time, value]");
        return false;
    }
    // Numbers per key: 1 for rotation, 2 for position and scale, 4 for colour. Sprite tracks land
    // on 4 as well, but the loop handles them before the width is used.
    size_t width = track.property == TrackProperty::Rotation                                               ? 1
                   : (track.property == TrackProperty::Position || track.property == TrackProperty::Scale) ? 2
                                                                                                           : 4;
    const json& keys = t["keys"];
    if (!c.Bounded(keys, at + "keys")) return false;
    for (size_t k = 0; k < keys.size(); ++k) {
        std::string kat = at + "keys[" + std::to_string(k) + "]";
        const json& key = keys[k];
        if (!key.is_array() || key.size() != 2) {
            c.Fail(kat, "expected [time, value]");
            continue;
        }
        // The values start at zero, so a position key leaves v[2] and v[3] at 0 and Sample can
        // blend all four numbers for any track.
        Keyframe f;
        if (!c.Number(key[0], kat + "[0]", f.time)) continue;
        // The small margin lets a key at the clip's very end pass despite rounding: with a length
        // of 0.3, a key at 0.30005 is accepted and one at 0.3002 is not.
        if (f.time < 0 || f.time > length + 1e-4f) c.Fail(kat + "[0]", "time outside the clip's length");
        // KeyAt's scan relies on this order. Equal times are allowed, since two keys at 0.5 make
        // the value jump there instead of gliding.
        if (!track.keys.empty() && f.time < track.keys.back().time) c.Fail(kat + "[0]", "times must not fall");
        if (track.property == TrackProperty::Sprite) {
            if (!key[1].is_string()) {
                c.Fail(kat + "[1]", "expected a sprite path");
                continue;
            }
            f.sprite = ResolveRelative(folder, key[1].get<std::string>());
        } else if (width == 1) {
            c.Number(key[1], kat + "[1]", f.v[0]);
        } else {
            c.Numbers(key[1], kat + "[1]", f.v, width);
        }
        track.keys.push_back(std::move(f));
    }
    return c.ok;
}

// Reads the parameter name and one comparison. The operators are tried in the order equals,
// notEquals, greater, less, is, and the first one present is used.
bool ReadCondition(Checker& c, const json& j, const std::string& at, AnimCondition& out) {
    c.String(j, "param", at, out.parameter, true);
    static const std::pair<const char*, AnimCondition::Op> kOps[] = {{"equals", AnimCondition::Op::Equals},
                                                                     {"notEquals", AnimCondition::Op::NotEquals},
                                                                     {"greater", AnimCondition::Op::Greater},
                                                                     {"less", AnimCondition::Op::Less}};
    for (auto& [name, op] : kOps)
        if (j.contains(name)) {
            out.op = op;
            // The same range check as in Checker::Int, including the extra test for unsigned
            // numbers that would turn negative as long long.
            if (!j[name].is_number_integer() || !std::in_range<int>(j[name].get<long long>()) ||
                (j[name].is_number_unsigned() && j[name].get<unsigned long long>() > INT32_MAX))
                c.Fail(at + name, "expected a whole number");
            else
                out.value = j[name].get<int>();
            return c.ok;
        }
    if (j.contains("is")) {
        // Fail returns nothing, so the comma operator supplies the false.
        if (!j["is"].is_boolean()) return c.Fail(at + "is", "expected true or false"), false;
        // The expected answer goes into the operator, not into `value`: "is": false becomes
        // IsFalse.
        out.op = j["is"].get<bool>() ? AnimCondition::Op::IsTrue : AnimCondition::Op::IsFalse;
        return c.ok;
    }
    c.Fail(at.substr(0, at.size() - 1), "expected one of equals, notEquals, greater, less, is");
    return false;
}

// The states are read first because the default state and the transitions refer to them by name.
// `rig` may be null, and then the tracks' part names are not checked. It is used during the call
// and not kept in the set.
std::unique_ptr<AnimationSet> ParseSet(const json& root, Checker& c, const std::string& folder, const RigData* rig) {
    if (!root.is_object()) {
        c.Fail("(root)", "expected an object");
        return nullptr;
    }
    c.Format(root);
    auto set = std::make_unique<AnimationSet>();
    set->folder = folder;
    c.String(root, "default", "", set->defaultState, false);
    if (!root.contains("states") || !root["states"].is_object() || root["states"].empty()) {
        c.Fail("states", "expected an object of named states");
        return nullptr;
    }
    if (!c.Bounded(root["states"], "states")) return nullptr;
    for (const auto& [name, s] : root["states"].items()) {
        std::string at = "states." + name + ".";
        AnimClip clip;
        clip.name = name;
        if (!s.is_object()) {
            c.Fail(at.substr(0, at.size() - 1), "expected an object");
            continue;
        }
        // A clip runs for seconds; an hour is already far past anything a character plays.
        if (c.Float(s, "length", at, clip.length, true) && !(clip.length > 0 && clip.length <= kMaxClipLength))
            c.Fail(at + "length", "must be above 0 and at most an hour");
        // Length and loop are read before the tracks, as ReadTrack needs the length to judge the
        // key times.
        c.Bool(s, "loop", at, clip.loop);
        if (s.contains("tracks")) {
            if (!s["tracks"].is_array()) {
                c.Fail(at + "tracks", "expected a list");
                continue;
            }
            if (!c.Bounded(s["tracks"], at + "tracks")) continue;
            for (size_t i = 0; i < s["tracks"].size(); ++i) {
                std::string tat = at + "tracks[" + std::to_string(i) + "].";
                if (!s["tracks"][i].is_object()) {
                    c.Fail(tat.substr(0, tat.size() - 1), "expected an object");
                    continue;
                }
                AnimTrack track;
                ReadTrack(c, s["tracks"][i], tat, folder, clip.length, track);
                // A track for a part the character does not have animates nothing: a typo, or a clip meant
                // for another rig.
                if (rig && !track.part.empty() && rig->FindPart(track.part) < 0)
                    c.Fail(tat + "part", "no part named '" + track.part + "' in " + rig->folder + "/rig.json");
                clip.tracks.push_back(std::move(track));
            }
        }
        set->states.push_back(std::move(clip));
    }
    // The parser's objects are sorted by key, so with no "default" the alphabetically first state
    // is taken, not the first in the file: "walk" followed by "idle" gives "idle".
    if (set->defaultState.empty() && !set->states.empty()) set->defaultState = set->states.front().name;
    // After a successful load the default state can be relied on to exist.
    if (!set->Find(set->defaultState)) c.Fail("default", "no state named '" + set->defaultState + "'");

    if (root.contains("transitions")) {
        const json& list = root["transitions"];
        if (!list.is_array())
            c.Fail("transitions", "expected a list");
        else if (c.Bounded(list, "transitions"))
            for (size_t i = 0; i < list.size(); ++i) {
                std::string at = "transitions[" + std::to_string(i) + "].";
                const json& t = list[i];
                if (!t.is_object()) {
                    c.Fail(at.substr(0, at.size() - 1), "expected an object");
                    continue;
                }
                AnimTransition tr;
                // "from" may be "*" and skips the name check below, while "to" must name a real
                // state.
                c.String(t, "from", at, tr.from, true);
                c.String(t, "to", at, tr.to, true);
                c.Bool(t, "exitAtEnd", at, tr.exitAtEnd);
                if (tr.from != "*" && !tr.from.empty() && !set->Find(tr.from))
                    c.Fail(at + "from", "no state named '" + tr.from + "'");
                if (!tr.to.empty() && !set->Find(tr.to)) c.Fail(at + "to", "no state named '" + tr.to + "'");
                if (t.contains("when")) {
                    if (!t["when"].is_array())
                        c.Fail(at + "when", "expected a list");
                    else if (c.Bounded(t["when"], at + "when"))
                        for (size_t k = 0; k < t["when"].size(); ++k) {
                            AnimCondition cond;
                            std::string cat = at + "when[" + std::to_string(k) + "].";
                            if (t["when"][k].is_object())
                                ReadCondition(c, t["when"][k], cat, cond);
                            else
                                c.Fail(cat.substr(0, cat.size() - 1), "expected an object");
                            tr.conditions.push_back(std::move(cond));
                        }
                }
                // The file's order is kept, and it matters: the animator takes the first
                // transition in the list that applies.
                set->transitions.push_back(std::move(tr));
            }
    }
    if (!c.ok) return nullptr;
    return set;
}

}  // namespace

// Returns a pointer into `states`, good while that list is unchanged. The animator keeps it and
// compares clips by address.
const AnimClip* AnimationSet::Find(std::string_view state) const {
    for (const AnimClip& c : states)
        if (c.name == state) return &c;
    return nullptr;
}

std::unique_ptr<AnimationSet> AnimationSet::LoadResource(std::string_view resourcePath) {
    std::optional<json> doc = LoadJsonAsset(resourcePath);
    if (!doc) return nullptr;
    Checker c{std::string(resourcePath) + ".json"};
    // The clips animate the parts of the rig beside them, when there is one.
    const std::string folder = FolderOf(resourcePath);
    // A file at the top level has an empty folder, and "/rig" would be a different path from
    // "rig". A null rig turns off the check of part names.
    const RigData* rig = Resources::Load<RigData>(folder.empty() ? std::string("rig") : folder + "/rig");
    return ParseSet(*doc, c, folder, rig);
}

std::unique_ptr<AnimationSet> AnimationSet::Parse(std::string_view text, std::string_view file, const RigData* rig) {
    std::optional<json> doc = ParseJson(text, file);
    if (!doc) return nullptr;
    Checker c{std::string(file)};
    return ParseSet(*doc, c, FolderOf(file), rig);
}

// ---------------------------------------------------------------------------
// sampling

float AnimClip::ClipTime(float time) const {
    // Also keeps a zero length away from fmod, which would return NaN.
    if (length <= 0) return 0;
    if (loop) {
        // fmod keeps the sign of the time, so a clock run backwards needs the shift: with length
        // 2, time 5 gives 1 and time -0.5 gives 1.5. A loop at exactly its length is back at 0.
        float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    // A one-shot holds its last pose: with length 2, time 3 stays at 2.
    return Clamp(time, 0.0f, length);
}

size_t AnimTrack::KeyAt(float t) const {
    // The last key whose time is not after t (equal times: the later key, so a jump takes effect).
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t)
        ++i;
    return i;
}

// Picks the keys on either side of t, then blends by u. Outside the keyed range both pointers name
// the same key, so u stays 0 and that key's value is held.
void AnimTrack::Sample(float t, float out[4]) const {
    const Keyframe* a = &keys.front();
    const Keyframe* b = nullptr;
    if (t <= keys.front().time) {
        b = a;
    } else if (t >= keys.back().time) {
        a = b = &keys.back();
    } else {
        // t is strictly before the last key's time here, so KeyAt stops short of the last index
        // and i + 1 exists.
        size_t i = KeyAt(t);
        a = &keys[i];
        b = &keys[i + 1];
    }
    float u = 0;
    // With keys at 1 and 3 and t = 1.5, u is 0.25. Going from 0 to 40, linear gives 10; smooth
    // turns u into 0.0625 * 2.5 = 0.15625 and gives 6.25; step sets u to 0 and gives 0.
    if (a != b && b->time > a->time) u = (t - a->time) / (b->time - a->time);
    if (interpolation == Interpolation::Step) u = 0;
    if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
    for (int k = 0; k < 4; ++k)
        out[k] = a->v[k] + (b->v[k] - a->v[k]) * u;
}

}  // namespace engine
