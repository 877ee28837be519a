/*
 * Looks up the main camera object by name and builds it only when the lookup fails; an object
 * found without a Camera component gets one but keeps its tag and position.
 */
#include "game/content/gameplay/FieldCamera.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"

namespace content {

engine::Camera* FieldCamera(engine::World& world) {
    engine::GameObject* obj = world.Find("Main Camera");
    if (!obj) {
        obj = world.CreateObject("Main Camera");
        obj->SetTag("MainCamera");
        obj->transform().SetPosition({0, 0, -10});
    }
    auto* camera = obj->GetComponent<engine::Camera>();
    return camera ? camera : obj->AddComponent<engine::Camera>();
}

}  // namespace content
