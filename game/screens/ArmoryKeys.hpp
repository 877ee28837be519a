// The armory on a keyboard, wired to the same handlers as its buttons: 1-3, Tab, Left and Right open the tabs,
// Up and Down pick the row above or below, Return unlocks the picked item or equips it (buys one, on the
// explosives tab), U upgrades, B buys ammunition (or one explosive), Delete or Backspace takes the picked item off
// its slot, Space starts the level and Escape goes back to the map. While a tutorial step waits for its own
// touch, or a popup is open, none of them does anything.
#pragma once

#include "engine/core/Component.hpp"

class ArmoryKeys : public engine::Component {
public:
    void Update() override;

private:
    void MoveSelection(int step);
    void MainAction();
    void Upgrade();
    void Buy();
    void TakeOff();
    void OpenTab(int index);
};
