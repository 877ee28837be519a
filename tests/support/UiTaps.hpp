// Where a player would touch a UI element: the window pixel at the centre of its rect, through its canvas's
// placement (camera space or overlay). Tests script real taps there, so the UI's own pointer routing decides
// what is hit.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace testing_support {

inline engine::Vector2 ScreenCentre(engine::GameObject& widget) {
    engine::RectTransform& rt = engine::RectOf(widget);
    engine::Canvas* canvas = rt.canvas();
    if (!canvas) return {};
    canvas->UpdatePlacement();
    engine::Vector2 c[4];
    rt.GetCanvasCorners(c);
    return canvas->CanvasToScreen({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
}

}  // namespace testing_support
