/*
 * Builds a start-up step that fills only the start hook, where the level map, armory, upgrade and
 * tutorial content is registered.
 */
#include "game/content/startup/ScreensStartup.hpp"

#include "game/content/levelselection/LevelSelectionScene.hpp"
#include "game/content/tutorial/TutorialSystem.hpp"
#include "game/content/upgrade/UpgradeScene.hpp"
#include "game/content/weapon/WeaponScene.hpp"

namespace content {

StartupStep ScreensStep() {
    return {.addOptions = {},
            .configure = {},
            .start =
                [](engine::World&) {
                    RegisterLevelSelectionContent();
                    RegisterWeaponContent();
                    RegisterUpgradeContent();
                    // Registers a prefab only; the tutorial's objects are built when that template
                    // is instantiated.
                    RegisterTutorialContent();
                },
            .firstScene = {},
            .onLifecycle = {}};
}

}  // namespace content
