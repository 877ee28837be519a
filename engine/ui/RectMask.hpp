// Clips the drawing and the hit testing of everything below its element to the element's rect (a scroll
// view's viewport). Pointers outside the rect reach nothing below it.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
