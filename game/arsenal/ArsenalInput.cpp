/*
 * Maps the pointer to world units through the given camera if it is active, else through the main
 * one.
 */
#include "game/arsenal/ArsenalInput.hpp"

#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"

namespace arsenal {
engine::Vector2 PointerWorld(engine::Camera* camera) {
    const engine::Vector2 p = engine::Input::mousePosition();
    engine::Camera* cam = camera && camera->isActiveAndEnabled() ? camera : engine::Camera::main();
    // Without any camera the result stays in screen units.
    if (!cam) return p;
    return engine::Vector2(cam->ScreenToWorldPoint(engine::Vector3(p.x, p.y, 0)));
}
}  // namespace arsenal
