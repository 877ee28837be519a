// A picture the renderer can draw, and a sprite: a rectangle of such a picture with a pivot and a scale.
// Textures are owned by the TextureCache (see TextureCache.hpp); everything else holds plain pointers, which
// stay valid for the run: when the display's scale changes or the GPU device is reset, the cache replaces the
// native texture inside the same Texture object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {

class TextureCache;

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectF&) const = default;
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool Overlaps(const RectF& o) const {
        return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
    }
};

// The part of a picture whose pixels a texture holds, in the whole picture's pixels; w == 0: all of it.
struct HeldBox {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool whole() const { return w <= 0; }
    constexpr bool operator==(const HeldBox&) const = default;
};

class Texture {
public:
    // Size of the whole picture in pixels, and how many of them stand for one authored pixel (an SVG authored at
    // 100 px per unit and rasterized for a 720p window has density 2/3).
    int width = 0, height = 0;
    float density = 1;
    // A sprite's raster is trimmed to its drawn pixels and one transparent pixel around them (the margin keeps
    // linear filtering at the edges as it was): the native texture (or its part of a page) is `held`'s size, and
    // a draw of the whole picture is narrowed to it (NarrowToHeld).
    HeldBox held;
    // The backend's object (an SDL_Texture for the SDL backends; null for the null and recording backends).
    void* native = nullptr;
    // Where the held pixels start in `native`: (0, 0) in a texture of its own; elsewhere when the picture is
    // packed with others into a shared page (TextureAtlas), which is not destroyed with the picture.
    int nativeX = 0, nativeY = 0;
    bool sharedNative = false;
    // Where it came from, for logs ("sprites/ui/button_green.svg").
    std::string source;
    // Bumped each time the native texture is replaced (tests, and caches of derived data).
    uint32_t generation = 0;
    // Set while the pixels are still to be made: the sizes above are already right, and the cache named here
    // rasterizes and uploads the picture when something first draws it (TextureCache::Realize).
    TextureCache* pendingIn = nullptr;
};

// Texture + rectangle + pivot + pixels per unit. The rectangle and the pivot are in authored pixels (the SVG's
// own coordinates), independent of the density the texture was rasterized at, so a sprite's world size never
// changes with the window. The pivot is measured from the rectangle's top-left corner, y down, as in the SVG.
struct Sprite {
    Texture* texture = nullptr;
    RectF rect;     // authored pixels within the texture's authored extent
    Vector2 pivot;  // authored pixels from the rectangle's top-left
    float pixelsPerUnit = 100;
    std::string name;  // the resource path it was loaded from

    // Size in world units.
    Vector2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    // The pivot as a fraction of the size, (0,0) bottom-left and (1,1) top-right.
    Vector2 normalizedPivot() const {
        return {rect.w > 0 ? pivot.x / rect.w : 0.5f, rect.h > 0 ? 1 - pivot.y / rect.h : 0.5f};
    }
    // The rectangle in the texture's own pixels.
    RectF sourceRect() const {
        float d = texture ? texture->density : 1;
        return {rect.x * d, rect.y * d, rect.w * d, rect.h * d};
    }
    // The same image with another pivot (a rig places each part's pivot at its joint).
    Sprite WithPivot(Vector2 pivotPixels) const {
        Sprite s = *this;
        s.pivot = pivotPixels;
        return s;
    }
};

// Narrows a draw of `source` (in the whole picture's pixels) onto `dest` to the part the texture holds: `source`
// becomes a rectangle of the held pixels, `dest` shrinks to where those land and `center` (the turning point,
// relative to dest's top-left) moves with it, so every pixel is drawn exactly where the whole picture would have
// put it, flipped or turned. False when none of `source` is held (nothing to draw).
inline bool NarrowToHeld(const Texture& t, RectF& source, RectF& dest, Vector2& center, bool flipX, bool flipY) {
    if (t.held.whole() || source.w <= 0 || source.h <= 0) return true;
    const float hx0 = static_cast<float>(t.held.x), hy0 = static_cast<float>(t.held.y);
    const float hx1 = hx0 + static_cast<float>(t.held.w), hy1 = hy0 + static_cast<float>(t.held.h);
    const float x0 = source.x > hx0 ? source.x : hx0, x1 = source.x + source.w < hx1 ? source.x + source.w : hx1;
    const float y0 = source.y > hy0 ? source.y : hy0, y1 = source.y + source.h < hy1 ? source.y + source.h : hy1;
    if (x1 <= x0 || y1 <= y0) return false;
    // The kept part as fractions of the source, then of the destination (a flip mirrors them).
    float fx0 = (x0 - source.x) / source.w, fx1 = (x1 - source.x) / source.w;
    float fy0 = (y0 - source.y) / source.h, fy1 = (y1 - source.y) / source.h;
    if (flipX) {
        const float a = 1 - fx1;
        fx1 = 1 - fx0;
        fx0 = a;
    }
    if (flipY) {
        const float a = 1 - fy1;
        fy1 = 1 - fy0;
        fy0 = a;
    }
    const RectF d{dest.x + fx0 * dest.w, dest.y + fy0 * dest.h, (fx1 - fx0) * dest.w, (fy1 - fy0) * dest.h};
    center = {center.x - (d.x - dest.x), center.y - (d.y - dest.y)};
    dest = d;
    source = {x0 - hx0, y0 - hy0, x1 - x0, y1 - y0};
    return true;
}

// A sprite by resource path ("sprites/zombies/walker/head" finds "<path>.svg" or "<path>.png" in the assets),
// from the current Graphics' texture cache, which owns it for the Graphics' life. Null without a Graphics or
// when missing (logged once).
const Sprite* LoadSprite(std::string_view resourcePath);

}  // namespace engine
