// Where a player would touch a UI element: the window pixel at the centre of its rect, through its canvas's
// placement (camera space or overlay). Tests script real taps there, so the UI's own pointer routing decides
// what is hit.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"

namespace testing_support {

inline engine::Vector2 ScreenCentre(engine::GameObject& widget) {
    return engine::RectOf(widget).ScreenCentre();
}

}  // namespace testing_support
