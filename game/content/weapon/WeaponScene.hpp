// The scene data of the armory (`Weapon`): the camera and the workshop backdrop, the three tab pages with their
// lists and detail panels, the tabs, the bars of weapon and defense slots, back and start, the gem counter, and
// the row templates the weapons and defense tabs make their rows from. Registered with the screens around the
// levels by the start-up's screens step; the persistent managers come from the scene that opened it.
#pragma once

namespace engine {
class World;
}

namespace content {

// Registers the "Weapon" scene and its row templates ("TrackWeapon", "TrackDefense"); the start-up calls it
// once (tests too).
void RegisterWeaponContent();

// The scene's objects (the builder registered above).
void BuildWeaponScene(engine::World& world);

}  // namespace content
