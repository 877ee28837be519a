// A clickable element. Listeners run when a press that began on the button is released over it, unless a
// scroll drag took the press over. The pressed look (darker, 4 canvas units down), the hover look and the
// greyed look of a button that is not interactable are applied when drawing the button's subtree: the
// button never writes them into its Image's colour or its transform, which game code owns.
#pragma once

#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Button : public PointerHandler {
public:
    UiEvent<> onClick;
    void RemoveAllListeners() { onClick.RemoveAllListeners(); }
    // Runs the listeners as a click would (keyboard shortcuts, tests).
    void Click();

    bool WantsPress() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;

    static constexpr float kPressedOffset = 4;  // canvas units down
    static constexpr float kPressedShade = 0.78f;
    static constexpr float kHoverShade = 1.08f;
};

}  // namespace engine
