// The base of the interactive elements (Button, Slider, ScrollRect, InputField): what the event system
// calls as a pointer presses, drags and releases over them. A press that reaches one of them is claimed
// from gameplay input until it is released. Handlers find their element's geometry through the event.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Canvas;

struct PointerEvent {
    int pointerId = -1;
    Vector2 position;  // window pixels
    Vector2 delta;     // window pixels since the previous event of this press
    Vector2 pressPosition;
    Canvas* canvas = nullptr;  // the canvas the press began on
};

class PointerHandler : public Component {
public:
    // False turns the element off for the pointer (no click, no drag, no value change) while its press is
    // still claimed from gameplay; the renderer shows it greyed.
    bool interactable = true;
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    // Whether presses (clicks) and drags stop at this element. A button inside a scroll view takes the press
    // and leaves the drag to the scroll view.
    virtual bool WantsPress() const { return false; }
    virtual bool WantsDrag() const { return false; }
    // False starts the drag on the first movement (a slider follows the finger at once).
    virtual bool UsesDragThreshold() const { return true; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(float /*wheelSteps*/) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    // Render-time state kept by the event system: never written into colours or transforms.
    bool isPressed() const { return _pressedBy > 0 && !_pressCancelled; }
    bool isHovered() const { return _hovered; }

private:
    friend class EventSystem;
    int _pressedBy = 0;
    bool _pressCancelled = false;
    bool _hovered = false;
};

}  // namespace engine
