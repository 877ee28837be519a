/*
 * Hands a sprite to the draw list with its object's world transform, and works out the world box
 * it covers, ignoring rotation.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

bool SpriteRenderer::SetSprite(std::string_view resourcePath) {
    const Sprite* s = LoadSprite(resourcePath);
    if (!s) return false;
    sprite = s;
    return true;
}

RectF SpriteRenderer::bounds() const {
    if (!sprite) return {};
    Vector3 p = transform().position();
    Vector3 sc = transform().lossyScale();
    Vector2 size = sprite->worldSize();
    Vector2 pivot = sprite->normalizedPivot();
    float w = size.x * std::fabs(sc.x), h = size.y * std::fabs(sc.y);
    // A negative scale mirrors like a flip, so both together cancel. Mirroring moves the pivot
    // too: pivot.x 0.25 becomes 0.75, and with w 4 the left edge lies 3 left of the position.
    bool fx = flipX != (sc.x < 0), fy = flipY != (sc.y < 0);
    float px = fx ? 1 - pivot.x : pivot.x, py = fy ? 1 - pivot.y : pivot.y;
    return {p.x - px * w, p.y - py * h, w, h};
}

void SpriteRenderer::Submit(DrawList& list) {
    if (!sprite || color.a <= 0) return;
    const Transform& t = transform();
    Vector3 sc = t.lossyScale();
    list.AddSprite(*sprite, t.position(), t.rotation(), {sc.x, sc.y}, color, sortingOrder, flipX, flipY, subOrder);
}

}  // namespace engine
