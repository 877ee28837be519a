#include "game/content/startup/CatalogueStartup.hpp"

#include "engine/platform/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "game/data/CatalogueLoader.hpp"

namespace content {

StartupStep CatalogueStep() {
    return {
        .addOptions = {},
        .configure =
            [](const engine::AppOptions& app) {
                // Refusing is better than built-in stand-ins: a game that quietly plays with made-up guns hides
                // the damage, and a broken install is fixed by reinstalling, which the message says.
                std::string problem = CatalogueLoader::CheckPlayable();
                if (problem.empty()) return problem;
                engine::Log("App").critical("cannot start: {}", problem);
                if (!app.headless)
                    engine::Platform::ShowErrorDialog(
                        "Last Line cannot start",
                        "The game's data is damaged, and no level could be won with it:\n\n" + problem +
                            "\n\nReinstalling the game puts it right; your progress is not touched.");
                return "cannot start: " + problem +
                       "; reinstalling the game puts it right (your progress is not touched)";
            },
        .start = {},
        .firstScene = {},
        .onLifecycle = {},
    };
}

}  // namespace content
