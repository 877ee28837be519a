#include "engine/render/SvgHeader.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// The largest viewBox number taken: user units beyond this are no drawing anyone made. The smallest viewBox
// size: below it the pivot (the origin scaled to the authored size) leaves the floats.
constexpr float kMaxViewBoxValue = 1e6f;
constexpr float kMinViewBoxSize = 1e-3f;

// A number at the start of an attribute value ("240", "240px", "12.5"); none for percentages.
bool ParseLength(std::string_view v, float& out) {
    std::string s(v);
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return false;
    if (*end == '%') return false;
    out = f;
    return true;
}

std::string_view Attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        bool boundary = pos > 0 && (std::isspace(static_cast<unsigned char>(tag[pos - 1])) != 0);
        size_t eq = pos + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq])))
            ++eq;
        if (boundary && eq < tag.size() && tag[eq] == '=') {
            size_t q = eq + 1;
            while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q])))
                ++q;
            if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
                size_t close = tag.find(tag[q], q + 1);
                if (close != std::string_view::npos) return tag.substr(q + 1, close - q - 1);
            }
        }
        pos += name.size();
    }
    return {};
}

// At least a pixel: a sprite authored smaller than that (9e-8 px from a damaged viewBox) is no picture, and the
// smallest the game ships is 10 px.
bool UsableSide(float v) {
    return std::isfinite(v) && v >= 1 && v <= kMaxSvgSide;
}

SvgInfo Refused(std::string problem) {
    SvgInfo info;
    info.problem = std::move(problem);
    return info;
}

}  // namespace

SvgInfo ReadSvgInfo(std::string_view text) {
    SvgInfo info;
    size_t start = text.find("<svg");
    if (start == std::string_view::npos) return Refused("no <svg> element");
    size_t end = text.find('>', start);
    if (end == std::string_view::npos) return Refused("the <svg> element is not closed");
    std::string_view tag = text.substr(start, end - start);
    std::string_view vb = Attribute(tag, "viewBox");
    if (!vb.empty()) {
        std::string s(vb);
        for (char& c : s)
            if (c == ',') c = ' ';
        float v[4];
        const bool four = std::sscanf(s.c_str(), "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) == 4;
        bool sane = four;
        for (float x : v)
            sane = sane && std::isfinite(x) && std::fabs(x) <= kMaxViewBoxValue;
        if (!sane || !(v[2] >= kMinViewBoxSize && v[3] >= kMinViewBoxSize))
            return Refused("viewBox \"" + s.substr(0, 40) +
                           "\" is not four finite numbers with a size of at least 0.001");
        info.minX = v[0];
        info.minY = v[1];
        info.width = info.viewWidth = v[2];
        info.height = info.viewHeight = v[3];
        info.hasViewBox = true;
    }
    // A width or height given as a length must be a usable one: 1e30, "inf" or "nan" would otherwise become a
    // picture of that many pixels (an int it does not fit) or silently none at all.
    for (const auto& [name, out] : {std::pair<const char*, float*>{"width", &info.width}, {"height", &info.height}}) {
        float v;
        if (!ParseLength(Attribute(tag, name), v)) continue;
        if (!UsableSide(v))
            return Refused(std::string(name) + " \"" + std::string(Attribute(tag, name).substr(0, 24)) +
                           "\" is not a size of at least 1 and at most 4096");
        *out = v;
    }
    if (info.width <= 0 || info.height <= 0) return Refused("no usable width/height or viewBox");
    if (!UsableSide(info.width) || !UsableSide(info.height))
        return Refused("its size is not at least 1 and at most 4096 pixels a side");
    info.ok = true;
    return info;
}

}  // namespace engine
