// The pointer as the arsenal reads it: the gameplay view of Input (presses owned by the UI never show here),
// turned into world units by the main camera.
#pragma once

#include "engine/core/Math.hpp"

namespace engine {
class Camera;
}

namespace arsenal {
// The primary pointer's position in world units; `camera` may be null (the main camera is looked up).
engine::Vector2 PointerWorld(engine::Camera* camera);
}  // namespace arsenal
