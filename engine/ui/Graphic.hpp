// Something a canvas draws in an element's rect: the base of Image and Text. A graphic that is active,
// enabled and a raycast target blocks the pointer: hit testing stops at the first such graphic from the top.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/CanvasRect.hpp"

namespace engine {

class RectTransform;
class UiDrawContext;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // Whether the pointer at `localPoint` (the element's own space) hits this graphic.
    bool BlocksAt(const CanvasRect& rect, Vector2 localPoint) const {
        return raycastTarget && isActiveAndEnabled() && rect.Contains(localPoint);
    }
    // Emits the draw commands of this graphic for its rect (the renderer calls it in sibling order).
    virtual void Draw(UiDrawContext& ctx, const CanvasRect& rect) const = 0;
};

}  // namespace engine
