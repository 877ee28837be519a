// The gameplay field's main camera: "Main Camera", tagged MainCamera, 10 units in front of the field. The scene
// makes it first; a part built alone (by a test or a benchmark) makes it on first need.
#pragma once

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace content {

engine::Camera* FieldCamera(engine::World& world);

}  // namespace content
