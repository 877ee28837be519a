// One step of a tutorial: the pointing hand, a short text bubble and a highlight that dims the screen around its
// target, with the "isTutorial" collider laid over the target. The target is found afresh every frame (a button
// of a screen or a popup, or a thing on the field), so the step follows it; a step whose target leaves the screen
// goes back to waiting for it. When the step object becomes active it is the step that waits for its touch.
//
// Drawn on the tutorial canvas (camera space, above the popups); nothing of it takes the pointer: the screens'
// buttons get every tap, and ask the tutorial whether it is the expected one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/CanvasRect.hpp"
#include "game/core/SceneKinds.hpp"
#include "game/core/TutorialKinds.hpp"

namespace engine {
class BoxCollider2D;
class Collider2D;
class GameObject;
class Image;
class Text;
}  // namespace engine

class StepTutorial : public engine::Component {
public:
    using TUTORIAL = tutorial_kinds::TUTORIAL;

    // The collider tag of a step's touch target.
    static constexpr const char* kTag = "isTutorial";
    // Around the target, in canvas units: the clear margin of the dimmed frame.
    static constexpr float kMargin = 14;

    TUTORIAL eTutorial = TUTORIAL::none;
    float fTimeDelay = 0;                // seconds of game time before the step shows
    engine::Collider2D* _ray = nullptr;  // what the last hit test found under the touch
    // Our own, set by the content:
    std::function<engine::GameObject*()> findTarget;  // what the player must touch
    std::optional<scene_kinds::POP_UP> ePopup;        // shows only over this popup; passed over when it is not up
    bool bDoneWhenTargetGoes = false;                 // the target going away (the barrel shot) counts as the touch
    engine::BoxCollider2D* colTarget = nullptr;       // the "isTutorial" collider, on a rect laid over the target
    engine::GameObject* objDim[4] = {};               // the dimmed frame: below, above, left, right of the target
    engine::GameObject* objHole = nullptr;            // the frame's rounded inner corners, over the clear hole
    engine::GameObject* objRing = nullptr;
    engine::GameObject* objHand = nullptr;
    engine::GameObject* objBubble = nullptr;
    engine::Text* txtBubble = nullptr;
    float fDimAlpha = 0.6f;  // how dark the frame around the target gets

    // Whether the touch (or the pointer) is on a collider tagged "isTutorial", cast from the main camera.
    bool IsRightInputPos();
    // The target's rect on the tutorial canvas, or none while it is not on screen (not there, inactive, of no
    // size, or out of the view).
    std::optional<engine::CanvasRect> TargetRect() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Place(const engine::CanvasRect& target);
    void Fade(float k);
    float _clock = 0;
};
