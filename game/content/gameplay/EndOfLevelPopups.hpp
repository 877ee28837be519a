// The end of a level on the popup canvas, in the shared popup style: the victory popup with its star count-up,
// the reward popup (a victory's gems, a check-in day, an unlock) and the game-over popup.
#pragma once

namespace content {

// Gives the popup canvas the builders of the three popups; called before the persistent managers are built.
void RegisterEndOfLevelPopups();

}  // namespace content
