// The size of an SVG sprite, read from its root <svg> element without rasterizing: the width and height it is
// authored at and its viewBox (whose origin is the sprite's pivot). Layout and pivots need only this; the
// pixels come later (TextureCache).
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The largest authored side the game accepts, in pixels. Sprites are authored at 100 px per unit and the
// widest (a full-view layer) is 1920; rasterized at the highest density (4) this still fits the largest
// picture the cache makes (16384 px).
inline constexpr float kMaxSvgSide = 4096;

struct SvgInfo {
    float width = 0, height = 0;  // authored pixels (the root's width/height, else the viewBox's)
    float minX = 0, minY = 0;     // the viewBox's origin and size, in user units
    float viewWidth = 0, viewHeight = 0;
    bool hasViewBox = false;
    bool ok = false;
    std::string problem;  // when not ok: what is wrong with the root element ("width is not a usable size")
};
// Reads the root <svg> element's size and viewBox. Sizes that are not finite, under a pixel or larger than
// kMaxSvgSide, and a viewBox that is not four finite numbers with a size of at least 0.001, are refused (ok
// false, the problem said), never turned into a picture of nonsense size.
SvgInfo ReadSvgInfo(std::string_view svgText);

}  // namespace engine
