#include "game/content/startup/ScreensStartup.hpp"

#include "game/content/upgrade/UpgradeScene.hpp"

namespace content {

StartupStep ScreensStep() {
    return {.addOptions = {},
            .configure = {},
            .start = [](engine::World&) { RegisterUpgradeContent(); },
            .firstScene = {},
            .onLifecycle = {}};
}

}  // namespace content
