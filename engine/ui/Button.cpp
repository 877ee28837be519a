/*
 * Pointer clicks and direct calls share one interactable check here.
 */
#include "engine/ui/Button.hpp"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace engine
