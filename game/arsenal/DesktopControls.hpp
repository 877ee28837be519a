// The keyboard on top of touch and mouse, wired to the same handlers as the HUD: 1-5 pick the equipped guns in
// bar order, R reloads, Tab switches between the weapon bar and the support panel, Escape pauses and closes the
// pause popup again. While a tutorial step waits for its own touch, none of them does anything.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"

class ButtonChooseWeapon;

class DesktopControls : public engine::Component {
public:
    std::vector<ButtonChooseWeapon*> LIST_SLOT;  // the weapon bar, in bar order

    void Update() override;
};
