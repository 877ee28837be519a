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

class Texture {
public:
    // Size of the pixels actually held, and how many of them stand for one authored pixel (an SVG authored at
    // 100 px per unit and rasterized for a 720p window has density 2/3).
    int width = 0, height = 0;
    float density = 1;
    // The backend's object (an SDL_Texture for the SDL backends; null for the null and recording backends).
    void* native = nullptr;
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

// A sprite by resource path ("sprites/zombies/walker/head" finds "<path>.svg" or "<path>.png" in the assets),
// from the current Graphics' texture cache, which owns it for the Graphics' life. Null without a Graphics or
// when missing (logged once).
const Sprite* LoadSprite(std::string_view resourcePath);

}  // namespace engine
