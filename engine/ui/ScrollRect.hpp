// A scroll view: `content` moves inside `viewport` (the scroll rect's own element when not set) by dragging,
// by the mouse wheel and by setting the normalised position; a release mid-drag lets it glide to a stop.
// Content is kept covering the viewport (no overscroll) and clipped to it (the viewport gets a RectMask).
// Normalised positions: vertical 1 = top shown, 0 = bottom shown; horizontal 0 = left, 1 = right.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/ui/CanvasRect.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class RectTransform;

class ScrollRect : public PointerHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float wheelStep = 60;             // canvas units per wheel step
    UiEvent<Vector2> onValueChanged;  // normalised position

    float verticalNormalizedPosition() const;
    float horizontalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    void SetHorizontalNormalizedPosition(float v);
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    Vector2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(float wheelSteps) override;
    void Awake() override;
    void Update() override;

    // Moves the content by a distance in the viewport's space, along the enabled axes, then keeps it inside.
    void ScrollBy(Vector2 viewportDelta);

private:
    RectTransform& View() const;
    // Content bounds in the viewport's space.
    CanvasRect ContentBounds() const;
    void MoveContent(Vector2 viewportDelta);
    void Clamp();
    bool _dragging = false;
    Vector2 _velocity;  // viewport units per second
    Vector2 _lastDragDelta;
    double _lastDragTime = 0;
};

}  // namespace engine
