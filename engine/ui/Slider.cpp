/*
 * Holds a number between two limits, turns pointer positions into it and shows it by moving
 * anchors. A press or drag becomes a 0..1 fraction of the fill area's width, is scaled to the
 * limits, then clamped and rounded; only a real change reaches the visuals and the listeners.
 */
#include "engine/ui/Slider.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

float Slider::Sanitize(float v) const {
    // Ordering the limits lets minValue exceed maxValue: 10 and 0 clamp to 0..10, and the slider
    // then runs downwards.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    _value = Sanitize(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float next = Sanitize(v);
    // Compared after rounding, so dragging from 3.1 to 3.4 with wholeNumbers calls nobody.
    if (next == _value) return;
    _value = next;
    UpdateVisuals();
    onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-9f) return 0;
    return Clamp01((_value - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (fillRect) {
        Vector2 hi = fillRect->anchorMax();
        fillRect->SetAnchors({0, fillRect->anchorMin().y}, {t, hi.y});
    }
    // Equal left and right anchors leave the handle's width to its sizeDelta alone.
    if (handleRect) handleRect->SetAnchors({t, handleRect->anchorMin().y}, {t, handleRect->anchorMax().y});
}

float Slider::NormalizedAt(const PointerEvent& e) const {
    RectTransform* area = nullptr;
    if (fillRect && fillRect->transform().parent())
        area = fillRect->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!area) area = &RectOf(gameObject());
    Canvas* canvas = area->canvas();
    // Falling back to the current fraction leaves the value where it was.
    if (!canvas) return normalizedValue();
    Vector2 local = area->LocalToCanvas().Inverse().Map(canvas->ScreenToCanvas(e.position));
    CanvasRect r = area->rect();
    if (r.width <= 0) return normalizedValue();
    return Clamp01((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable()) SetNormalizedValue(NormalizedAt(e));
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetNormalizedValue(NormalizedAt(e));
}

}  // namespace engine
