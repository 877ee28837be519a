/*
 * Loads a rig and its animation clips from JSON and turns them into a sorted list of sprites with
 * world transforms. pose() starts from each part's rest values, applies the clip's tracks to those
 * local values, then walks the parts once to combine each with its parent, and last hangs the
 * items on their slots. That single walk relies on loadRig() having refused any part listed before
 * its parent. Sprites that do not come with a pivot of their own take it from the SVG's viewBox.
 */
#include "RigPose.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace svgpreview {
namespace {

using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;

json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot open");
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// An absent key gives the fallback, but a key that is present with fewer than two elements throws
// from at().
std::array<double, 2> vec2(const json& j, const char* key, std::array<double, 2> fallback) {
    if (!j.contains(key)) return fallback;
    return {j.at(key).at(0).get<double>(), j.at(key).at(1).get<double>()};
}

// Scales first, then rotates, then moves. With 90 degrees and scale (2, 1) the point (1, 0)
// becomes (2, 0), then (0, 2), and then p is added.
Affine trs(std::array<double, 2> p, double degrees, std::array<double, 2> s) {
    const double r = degrees * kPi / 180.0, cs = std::cos(r), sn = std::sin(r);
    return Affine{cs * s[0], sn * s[0], -sn * s[1], cs * s[1], p[0], p[1]};
}

// Eases in and out: 0 and 1 map to themselves with zero slope there, and 0.2 gives 0.04 * 2.6 =
// 0.104.
double smooth(double u) {
    return u * u * (3 - 2 * u);
}

// Index of the key at or before t and the blend towards the next one, as the Animator does it.
std::pair<size_t, double> locate(const std::vector<double>& times, double t, const std::string& interp) {
    if (t <= times.front()) return {0, 0};
    if (t >= times.back()) return {times.size() - 1, 0};
    size_t i = 0;
    // Steps past keys that share a time, so the last of them wins and the division below never
    // sees a zero gap: the loop ends with times[i] <= t < times[i + 1].
    while (i + 1 < times.size() && times[i + 1] <= t)
        ++i;
    if (interp == "step") return {i, 0};
    const double u = (t - times[i]) / (times[i + 1] - times[i]);
    return {i, interp == "smooth" ? smooth(u) : u};
}

}  // namespace

// The right-hand map is applied first, so a parent's world transform goes on the left and the
// child's own on the right.
Affine Affine::operator*(const Affine& o) const {
    return Affine{a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                  b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

// Returns -1 when no part has the name, and the first match when several do.
int Rig::indexOf(const std::string& part) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == part) return static_cast<int>(i);
    return -1;
}

Rig loadRig(const std::filesystem::path& file) {
    const json j = readJson(file);
    Rig rig;
    rig.folder = file.parent_path();
    rig.name = j.value("name", "");
    rig.pixelsPerUnit = j.value("pixelsPerUnit", 100.0);
    for (const json& p : j.at("parts")) {
        RigPart part;
        part.name = p.at("name").get<std::string>();
        part.parent = p.value("parent", "");
        part.sprite = p.value("sprite", "");
        part.position = vec2(p, "position", {0, 0});
        part.rotation = p.value("rotation", 0.0);
        part.scale = vec2(p, "scale", {1, 1});
        part.pivot = vec2(p, "pivot", {0, 0});
        part.order = p.value("order", 0);
        part.hidden = p.value("hidden", false);
        // The part itself is not in the list yet, so naming itself as parent fails here too. This
        // check also rules out cycles.
        if (!part.parent.empty() && rig.indexOf(part.parent) < 0)
            throw std::runtime_error(file.string() + ": part " + part.name + ": parent " + part.parent +
                                     " must be listed before it");
        rig.parts.push_back(part);
    }
    if (j.contains("slots"))
        for (const auto& [name, s] : j.at("slots").items())
            rig.slots.push_back(RigSlot{name, s.at("part").get<std::string>(), vec2(s, "position", {0, 0}),
                                        s.value("rotation", 0.0), vec2(s, "scale", {1, 1}), s.value("order", 0)});
    if (j.contains("points"))
        for (const auto& [name, s] : j.at("points").items())
            rig.points[name] = {s.at("part").get<std::string>(), vec2(s, "position", {0, 0})};
    if (j.contains("hitbox")) {
        const auto c = vec2(j.at("hitbox"), "center", {0, 0});
        const auto sz = vec2(j.at("hitbox"), "size", {0, 0});
        rig.hitbox = {c[0], c[1], sz[0], sz[1]};
    }
    return rig;
}

std::map<std::string, Clip> loadClips(const std::filesystem::path& file) {
    const json j = readJson(file);
    std::map<std::string, Clip> clips;
    for (const auto& [name, c] : j.at("states").items()) {
        Clip clip;
        clip.length = c.at("length").get<double>();
        clip.loop = c.value("loop", false);
        for (const json& t : c.at("tracks")) {
            Track track;
            track.part = t.at("part").get<std::string>();
            track.property = t.at("property").get<std::string>();
            // File names cannot be blended, so a sprite track always steps, whatever interpolation
            // the source asks for.
            track.interpolation = track.property == "sprite" ? "step" : t.value("interpolation", "linear");
            for (const json& key : t.at("keys")) {
                // Each key adds one time and one entry to either sprites or values, so the same
                // index addresses both lists.
                track.times.push_back(key.at(0).get<double>());
                const json& v = key.at(1);
                if (track.property == "sprite")
                    track.sprites.push_back(v.get<std::string>());
                else if (v.is_number())
                    track.values.push_back({v.get<double>()});
                else
                    track.values.push_back(v.get<std::vector<double>>());
            }
            clip.tracks.push_back(std::move(track));
        }
        clips[name] = std::move(clip);
    }
    return clips;
}

// Runs a full pose just for its transforms. No `show` list is needed, because hidden parts get a
// transform as well.
std::vector<Affine> partTransforms(const Rig& rig, const Clip* clip, double time) {
    std::vector<Affine> world;
    for (const PosedSprite& s : pose(rig, clip, time, {}, {}, &world))
        (void)s;
    return world;
}

std::vector<PosedSprite> pose(const Rig& rig, const Clip* clip, double time,
                              const std::map<std::string, std::filesystem::path>& items,
                              const std::vector<std::string>& show, std::vector<Affine>* transforms) {
    struct Local {
        std::array<double, 2> position, scale;
        double rotation;
        std::array<double, 4> color{1, 1, 1, 1};
        std::string sprite;
    };
    std::vector<Local> local;
    local.reserve(rig.parts.size());
    for (const RigPart& p : rig.parts)
        local.push_back(Local{p.position, p.scale, p.rotation, {1, 1, 1, 1}, p.sprite});

    if (clip) {
        double t = time;
        // The second fmod brings negative times into range: with length 1, -0.25 becomes 0.75. A
        // looping clip asked for exactly its length shows its first moment again.
        if (clip->loop && clip->length > 0) t = std::fmod(std::fmod(t, clip->length) + clip->length, clip->length);
        t = std::clamp(t, 0.0, clip->length);
        for (const Track& track : clip->tracks) {
            const int index = rig.indexOf(track.part);
            // Tracks for parts this rig does not have are skipped, and locate() must not be given
            // an empty list.
            if (index < 0 || track.times.empty()) continue;
            Local& l = local[static_cast<size_t>(index)];
            const auto [i, u] = locate(track.times, t, track.interpolation);
            if (track.property == "sprite") {
                l.sprite = track.sprites[i];
                continue;
            }
            const auto& v0 = track.values[i];
            // On the last key there is no next one, so it blends with itself.
            const auto& v1 = track.values[std::min(i + 1, track.values.size() - 1)];
            std::vector<double> v(v0.size());
            for (size_t k = 0; k < v.size(); ++k)
                v[k] = v0[k] + (v1[k] - v0[k]) * u;
            // Tracks are offsets from the rest pose: positions add, rotations add, scales and colours multiply.
            if (track.property == "position") {
                l.position[0] += v[0];
                l.position[1] += v[1];
            } else if (track.property == "rotation") {
                l.rotation += v[0];
            } else if (track.property == "scale") {
                l.scale[0] *= v[0];
                l.scale[1] *= v[1];
            } else if (track.property == "color") {
                for (size_t k = 0; k < 4; ++k)
                    l.color[k] *= v[k];
            }
        }
    }

    std::vector<Affine> world(rig.parts.size());
    std::vector<bool> hidden(rig.parts.size(), false);
    std::vector<std::array<double, 4>> color(rig.parts.size());
    std::vector<PosedSprite> out;
    for (size_t i = 0; i < rig.parts.size(); ++i) {
        const RigPart& p = rig.parts[i];
        const Affine own = trs(local[i].position, local[i].rotation, local[i].scale);
        const int parent = p.parent.empty() ? -1 : rig.indexOf(p.parent);
        // The parent stands earlier in the list, so its world transform, colour and hidden flag
        // are already final.
        world[i] = parent < 0 ? own : world[static_cast<size_t>(parent)] * own;
        color[i] = local[i].color;
        // `show` lifts only a part's own flag; a part under a parent that is still hidden stays
        // hidden.
        hidden[i] = (p.hidden && std::find(show.begin(), show.end(), p.name) == show.end()) ||
                    (parent >= 0 && hidden[static_cast<size_t>(parent)]);
        if (parent >= 0)
            for (size_t k = 0; k < 4; ++k)
                color[i][k] *= color[static_cast<size_t>(parent)][k];
        if (!local[i].sprite.empty() && !hidden[i]) {
            const auto file = rig.folder / local[i].sprite;
            std::array<double, 2> pivot = p.pivot;
            // The rig's pivot was given for the rest sprite, so a swapped one uses its SVG origin:
            // a viewBox starting at -10 -20 puts the pivot at pixel (10, 20). If the viewBox
            // cannot be read, the rig's pivot stays.
            if (local[i].sprite != p.sprite)
                if (auto vb = readViewBox(file)) pivot = {-(*vb)[0], -(*vb)[1]};
            out.push_back(PosedSprite{file, world[i], pivot, color[i], p.order});
        }
    }
    for (const RigSlot& s : rig.slots) {
        auto it = items.find(s.name);
        const int part = rig.indexOf(s.part);
        if (it == items.end() || part < 0 || hidden[static_cast<size_t>(part)]) continue;
        const auto vb = readViewBox(it->second);
        if (!vb) continue;
        const Affine w = world[static_cast<size_t>(part)] * trs(s.position, s.rotation, s.scale);
        // An item takes on the colour of the part that holds it, including what that part
        // inherited.
        out.push_back(PosedSprite{it->second, w, {-(*vb)[0], -(*vb)[1]}, color[static_cast<size_t>(part)], s.order});
    }
    // Stable, so sprites of equal order keep the rig's part order, with slot items after the
    // parts.
    std::stable_sort(out.begin(), out.end(),
                     [](const PosedSprite& a, const PosedSprite& b) { return a.order < b.order; });
    if (transforms) *transforms = world;
    return out;
}

// Takes the first viewBox in the text and accepts commas or spaces between the numbers. Returns
// nothing when the file cannot be opened, has no such attribute, or holds fewer than four numbers.
std::optional<std::array<double, 4>> readViewBox(const std::filesystem::path& svg) {
    std::ifstream in(svg);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    static const std::regex viewBox(R"re(viewBox\s*=\s*"([^"]*)")re");
    std::smatch m;
    const std::string text = ss.str();
    if (!std::regex_search(text, m, viewBox)) return std::nullopt;
    std::istringstream values(std::regex_replace(m[1].str(), std::regex(","), " "));
    std::array<double, 4> vb{};
    for (double& v : vb)
        if (!(values >> v)) return std::nullopt;
    return vb;
}

}  // namespace svgpreview
