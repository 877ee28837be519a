/*
 * Turns SVG text and rig folders into lists of problem lines; an empty list means nothing was
 * found. An SVG is parsed into a tree and walked element by element. A rig folder is read as JSON
 * in a fixed order: the parts, then the slots and points, then the clips, because the part names
 * gathered first are what the later steps look up. The helpers append to one vector passed by
 * reference, and checking goes on after most problems so that one run shows many; only a top level
 * that cannot be used ends it early.
 */
#include "SpriteRules.hpp"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>

namespace assets_check {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What the rasterizer ignores or draws nothing for. A sprite using any of these would look right in an editor
// and wrong in the game, so each one is an error here rather than a surprise on screen.
const std::set<std::string> kDroppedElements = {"use",    "text",   "tspan",    "textPath", "image",
                                                "filter", "mask",   "clipPath", "pattern",  "foreignObject",
                                                "symbol", "marker", "switch"};
// The style regex in walk() spells out the same three names, so a name added here has to be added
// there too.
const std::set<std::string> kDroppedAttributes = {"clip-path", "mask", "filter"};

// One message from its pieces, built in one string: a chain of `+` makes a temporary string at every step.
std::string cat(std::initializer_list<std::string_view> pieces) {
    // The pieces are only views, so the strings they point at must live until the call returns;
    // temporaries inside the braces do. The result is a copy of its own.
    std::string s;
    for (const std::string_view piece : pieces)
        s += piece;
    return s;
}

// A missing attribute tests as false in pugixml, so an element without an id reads <path> and one
// with it reads <text id="label">.
std::string describe(const pugi::xml_node& node) {
    std::string s = "<" + std::string(node.name());
    if (auto id = node.attribute("id")) s += " id=\"" + std::string(id.value()) + "\"";
    return s + ">";
}

std::string readText(const fs::path& file) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, which both parsers then reject, so it ends up as a finding.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Depth first, with the lines of an element ahead of those of its children. The node passed in is
// not checked itself, only what lies below it.
void walk(const std::string& name, const pugi::xml_node& node, std::vector<std::string>& out) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string tag = child.name();
        // No early exit after a match: the attributes and children of a dropped element are still
        // checked and can add lines of their own.
        if (kDroppedElements.count(tag))
            out.push_back(cat({name, ": ", describe(child), ": not drawn by the game's SVG rasterizer"}));
        for (pugi::xml_attribute a : child.attributes()) {
            const std::string attr = a.name();
            if (kDroppedAttributes.count(attr))
                out.push_back(
                    cat({name, ": ", describe(child), ": attribute ", attr, " is ignored by the rasterizer"}));
            if (attr == "style") {
                // The name must follow the start or a semicolon, so "fill:red;filter:url(#f)"
                // matches with "filter" in group 2, while "backdrop-filter:" does not. The search
                // stops at the first match, which gives one line per style attribute.
                static const std::regex dropped(R"((^|;)\s*(clip-path|mask|filter)\s*:)");
                std::smatch m;
                // The match results keep iterators into this string, so it has to be a named
                // variable that is still alive when m[2] is read.
                const std::string v = a.value();
                if (std::regex_search(v, m, dropped))
                    out.push_back(
                        cat({name, ": ", describe(child), ": style ", m[2].str(), " is ignored by the rasterizer"}));
            }
            // In a gradient measured on the shape's box (the default), the rasterizer reads a bare 0.5 as half a pixel,
            // not half the box: the gradient collapses to its last stop. Percentages are read as meant.
            static const std::set<std::string> kGradientLengths = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
            // Without a gradientUnits attribute the value reads as "", which differs from
            // userSpaceOnUse and so counts as the default box units.
            if ((tag == "linearGradient" || tag == "radialGradient") && kGradientLengths.count(attr) &&
                std::string(child.attribute("gradientUnits").value()) != "userSpaceOnUse") {
                const std::string v = a.value();
                // Zero is let through because it is the same place in pixels and in percent: "50%"
                // and "0" pass, "0.5" is reported.
                if (!v.empty() && v.back() != '%' && std::stod(v) != 0.0)
                    out.push_back(cat({name, ": ", describe(child), ": ", attr, "=\"", v,
                                       "\" is read as pixels by the rasterizer; write a percentage"}));
            }
            // Group opacity is applied to each shape on its own, so overlapping shapes show through each other.
            if (tag == "g" && (attr == "opacity" || (attr == "style" && std::string(a.value()).find("opacity") == 0)))
                out.push_back(
                    cat({name, ": ", describe(child), ": group opacity is applied per shape; set it on the shapes"}));
        }
        walk(name, child, out);
    }
}

// A parse error becomes a finding and a null value comes back, so callers test is_object() and
// need not report the failure again.
json readJson(const fs::path& file, const std::string& name, std::vector<std::string>& out) {
    try {
        return json::parse(readText(file));
    } catch (const json::exception& e) {
        out.push_back(cat({name, ": ", e.what()}));
        return json();
    }
}

// Searches the raw text instead of parsing it: "-10 -20 40 40" gives x = -10 and y = -20. Without
// a match x and y stay untouched.
bool viewBoxOrigin(const fs::path& svg, double& x, double& y) {
    static const std::regex viewBox(R"re(viewBox\s*=\s*"\s*([-0-9.eE]+)[\s,]+([-0-9.eE]+))re");
    std::smatch m;
    const std::string text = readText(svg);
    if (!std::regex_search(text, m, viewBox)) return false;
    x = std::stod(m[1].str());
    y = std::stod(m[2].str());
    return true;
}

// How many numbers a key of this property holds. 0 means the property is unknown; "sprite" gets 0
// as well, since its keys hold a file name, so callers must handle it before asking here.
size_t arity(const std::string& property) {
    if (property == "position" || property == "scale") return 2;
    if (property == "rotation") return 1;
    if (property == "color") return 4;
    return 0;
}

}  // namespace

std::vector<std::string> checkSvgText(const std::string& name, const std::string& text) {
    std::vector<std::string> out;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(text.c_str());
    if (!parsed) {
        out.push_back(cat({name, ": not well-formed XML: ", parsed.description()}));
        return out;
    }
    const pugi::xml_node svg = doc.child("svg");
    if (!svg) {
        out.push_back(name + ": no <svg> root element");
        return out;
    }
    // Sizes are authored at 100 px per world unit and pivots are read from the viewBox, so both must be there.
    if (!svg.attribute("viewBox")) out.push_back(name + ": <svg>: no viewBox (the pivot is its origin)");
    // Starting from the document rather than from svg has the attributes of the root element
    // checked as well.
    walk(name, doc, out);
    return out;
}

std::vector<std::string> checkSvgFile(const fs::path& file, const fs::path& root) {
    return checkSvgText(fs::relative(file, root).string(), readText(file));
}

// Parts are taken in file order and a parent must come before its children. Sprite paths are
// relative to the folder, while root only shortens the file names in the findings.
std::vector<std::string> checkRigFolder(const fs::path& folder, const fs::path& root) {
    std::vector<std::string> out;
    const fs::path rigFile = folder / "rig.json";
    const std::string rigName = fs::relative(rigFile, root).string();
    const json rig = readJson(rigFile, rigName, out);
    if (!rig.is_object()) return out;
    if (!rig.contains("parts") || !rig.at("parts").is_array()) {
        out.push_back(rigName + ": parts: missing");
        return out;
    }
    std::set<std::string> parts;
    for (const json& p : rig.at("parts")) {
        const std::string part = p.value("name", "");
        const std::string where = cat({rigName, ": parts.", part});
        if (part.empty()) {
            out.push_back(rigName + ": parts: a part without a name");
            continue;
        }
        if (parts.count(part)) out.push_back(where + ": name used twice");
        const std::string parent = p.value("parent", "");
        if (!parent.empty() && !parts.count(parent))
            out.push_back(cat({where, ": parent \"", parent, "\" is not a part listed before it"}));
        // Placed after the parent test, so a part naming itself as parent is reported, and before
        // the sprite tests, whose early exits would otherwise leave the name out and make slots
        // and clips using it look wrong.
        parts.insert(part);
        const std::string sprite = p.value("sprite", "");
        if (sprite.empty()) continue;
        const fs::path file = folder / sprite;
        if (!fs::is_regular_file(file)) {
            out.push_back(cat({where, ": sprite ", sprite, " does not exist"}));
            continue;
        }
        double vx = 0, vy = 0;
        if (!viewBoxOrigin(file, vx, vy)) continue;  // reported by the SVG scan
        // The pivot is measured from the picture's top left corner, so it is the viewBox origin
        // negated: with "-10 -20 40 40" a pivot of [10, 20] sums to 0 on both axes and passes,
        // while [1, 2] is off by 9 and 18.
        if (!p.contains("pivot") || p.at("pivot").size() != 2) {
            out.push_back(where + ": pivot missing");
        } else if (std::abs(p.at("pivot").at(0).get<double>() + vx) > 0.01 ||
                   std::abs(p.at("pivot").at(1).get<double>() + vy) > 0.01) {
            out.push_back(cat({where, ": pivot is not the origin of ", sprite, "'s viewBox"}));
        }
    }
    for (const char* group : {"slots", "points"}) {
        if (!rig.contains(group)) continue;
        // An entry without a part reads as "", which is never in the set because unnamed parts are
        // skipped above, so it is reported too.
        for (const auto& [name, s] : rig.at(group).items())
            if (!parts.count(s.value("part", "")))
                out.push_back(
                    cat({rigName, ": ", group, ".", name, ": part \"", s.value("part", ""), "\" is not in the rig"}));
    }

    const fs::path animsFile = folder / "anims.json";
    // Clips are optional: a folder with only a rig ends here with what was found so far.
    if (!fs::exists(animsFile)) return out;
    const std::string animsName = fs::relative(animsFile, root).string();
    const json anims = readJson(animsFile, animsName, out);
    if (!anims.is_object() || !anims.contains("states")) {
        if (anims.is_object()) out.push_back(animsName + ": states: missing");
        return out;
    }
    if (anims.contains("default") && !anims.at("states").contains(anims.at("default").get<std::string>()))
        out.push_back(cat({animsName, ": default: no state \"", anims.at("default").get<std::string>(), "\""}));
    for (const auto& [state, clip] : anims.at("states").items()) {
        const std::string at = cat({animsName, ": states.", state});
        // A missing length becomes -1 and fails the test below; key times from 0 up then count as
        // outside the clip as well.
        const double length = clip.value("length", -1.0);
        if (length <= 0) out.push_back(at + ": length must be above 0");
        std::set<std::string> animated;
        for (const json& track : clip.value("tracks", json::array())) {
            const std::string part = track.value("part", ""), property = track.value("property", "");
            const std::string where = cat({at, ": ", part, ".", property});
            // The set is made anew for each state, so the same property may be animated again in
            // another clip but not twice in one.
            if (!animated.insert(cat({part, ".", property})).second)
                out.push_back(where + ": a second track on the same property");
            if (!parts.count(part)) out.push_back(cat({where, ": part \"", part, "\" is not in the rig"}));
            if (property != "sprite" && arity(property) == 0) out.push_back(where + ": unknown property");
            const std::string interp = track.value("interpolation", "linear");
            if (interp != "linear" && interp != "step" && interp != "smooth")
                out.push_back(cat({where, ": unknown interpolation \"", interp, "\""}));
            // Starting below 0 lets a first key at 0 pass. Equal times are accepted, since only a
            // smaller one counts as going backwards.
            double last = -1;
            for (const json& key : track.value("keys", json::array())) {
                const double t = key.at(0).get<double>();
                if (t < last) out.push_back(cat({where, ": key times go backwards at ", std::to_string(t)}));
                if (t < 0 || t > length + 1e-6)
                    out.push_back(cat({where, ": key time ", std::to_string(t), " outside the clip"}));
                // Updated even after a bad key, so each key is compared with the one just before
                // it: 0, 0.5, 0.2, 0.3 gives one line, for 0.2.
                last = t;
                const json& v = key.at(1);
                if (property == "sprite") {
                    // The type is tested first because get<std::string>() throws on anything but a
                    // string.
                    if (!v.is_string() || !fs::is_regular_file(folder / v.get<std::string>()))
                        out.push_back(cat({where, ": sprite ", v.dump(), " does not exist"}));
                } else if (const size_t n = arity(property);
                           n == 1 ? !v.is_number() : (!v.is_array() || v.size() != n)) {
                    // Rotation takes a bare number, the others an array of exactly n entries. An
                    // unknown property has n = 0, so a plain number under it is reported here
                    // besides the line about its name.
                    out.push_back(cat({where, ": value ", v.dump(), " has the wrong shape"}));
                }
            }
        }
    }
    return out;
}

}  // namespace assets_check
