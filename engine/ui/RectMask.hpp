// Clips the drawing and the hit testing of everything below its element to the element's rect (a scroll
// view's viewport). Pointers outside the rect reach nothing below it.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {

class GameObject;

class RectMask : public Component {};

// Whether the middle of a UI element's rect shows through every enabled mask above it (a row of a scroll view
// scrolled out of its viewport does not); true for an element under no mask.
bool IsInsideItsMasks(const GameObject& element);

}  // namespace engine
