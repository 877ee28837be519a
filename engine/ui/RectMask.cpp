/*
 * Tests an element's centre against the enabled masks of its ancestors, comparing both in canvas
 * coordinates.
 */
#include "engine/ui/RectMask.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

bool IsInsideItsMasks(const GameObject& element) {
    const auto* rt = element.GetComponent<RectTransform>();
    if (!rt) return true;
    Vector2 c[4];
    rt->GetCanvasCorners(c);
    const Vector2 middle{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    // Starts at the parent, so a mask on the element itself does not count.
    for (const Transform* t = element.transform().parent(); t; t = t->parent()) {
        const auto* mask = t->gameObject().GetComponent<RectMask>();
        const auto* view = t->gameObject().GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !view) continue;
        Vector2 v[4];
        view->GetCanvasCorners(v);
        // A negative scale can swap the corners, hence min and max.
        const float x0 = std::min(v[0].x, v[2].x), x1 = std::max(v[0].x, v[2].x);
        const float y0 = std::min(v[0].y, v[2].y), y1 = std::max(v[0].y, v[2].y);
        // In a view from 0 to 100, a row from 80 to 110 passes (middle 95).
        if (middle.x < x0 || middle.x > x1 || middle.y < y0 || middle.y > y1) return false;
    }
    return true;
}

}  // namespace engine
