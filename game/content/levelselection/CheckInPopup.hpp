// The daily check-in popup's look: four day cards under the panel's ribbon, each with its turning light, day
// label, reward icon, amount and the due day's mark; page arrows on either side, the page count below, and the
// close button on the panel's corner.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

// Fills the popup's root (stretched over the popup canvas, inactive).
void BuildCheckInPopup(engine::GameObject* root);

}  // namespace content
