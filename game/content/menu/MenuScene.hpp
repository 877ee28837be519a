// The main menu: a dusk city with the horde coming, the title, a loading bar that fills for two seconds and then
// gives way to the logo, and the play button. RegisterMenuContent registers the "Menu" scene (the persistent
// managers first, then the menu's own objects) and the shared content it needs.
#pragma once

namespace engine {
class World;
}

namespace content {

void RegisterMenuContent();

// The menu's own objects (camera, animated background, logo, loading bar, buttons).
void BuildMenuScene(engine::World& world);

}  // namespace content
