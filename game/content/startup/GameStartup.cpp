#include "game/content/startup/GameStartup.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.hpp"
#include "game/content/startup/BotStartup.hpp"
#include "game/content/startup/CatalogueStartup.hpp"
#include "game/content/startup/LevelStartup.hpp"
#include "game/content/startup/LiveServices.hpp"
#include "game/content/startup/OnlineStartup.hpp"
#include "game/content/startup/PresentationStartup.hpp"
#include "game/content/startup/ScreensStartup.hpp"
#include "game/data/TheDataManager.hpp"

namespace content {

namespace {

// Every subsystem reaches the managers around it through these from the first step on.
StartupStep ServicesStep() {
    return {.addOptions = {},
            .configure = {},
            .start =
                [](engine::World&) {
                    static LiveServices live;
                    InstallServices(&live);
                },
            .firstScene = {},
            .onLifecycle = {}};
}

// The save is loaded as the first scene starts, the window already open. A damaged one is logged in any run;
// in a window run the player, who never reads the log, is told in a dialog too.
StartupStep SaveNoticeStep() {
    return {.addOptions = {},
            .configure =
                [](const engine::AppOptions& app) {
                    TheDataManager::tellPlayer = {};
                    if (!app.headless)
                        TheDataManager::tellPlayer = [](const std::string& title, const std::string& text) {
                            engine::Platform::ShowErrorDialog(title, text);
                        };
                    return std::string();
                },
            .start = {},
            .firstScene = {},
            .onLifecycle = {}};
}

}  // namespace

engine::GameHooks GameStartup() {
    // The steps and the options they share live as long as the hooks do.
    struct Startup {
        LevelOptions level;
        std::vector<StartupStep> steps;
    };
    auto startup = std::make_shared<Startup>();
    startup->steps = {
        ServicesStep(),             // 1
        CatalogueStep(),            // 2
        PresentationStep(),         // 3
        ScreensStep(),              // 4
        LevelStep(startup->level),  // 5
        BotStep(startup->level),    // 6
        OnlineStep(),               // 7
        SaveNoticeStep(),           // 8
    };
    auto steps = std::shared_ptr<std::vector<StartupStep>>(startup, &startup->steps);
    return {
        .addOptions =
            [steps](CLI::App& cli) {
                for (auto& s : *steps)
                    if (s.addOptions) s.addOptions(cli);
            },
        .configure =
            [steps](const engine::AppOptions& app) {
                for (auto& s : *steps)
                    if (s.configure)
                        if (std::string problem = s.configure(app); !problem.empty()) return problem;
                return std::string();
            },
        .start =
            [steps](engine::World& world) {
                for (auto& s : *steps)
                    if (s.start) s.start(world);
            },
        .firstScene =
            [steps] {
                std::string first = "Menu";
                for (auto& s : *steps)
                    if (s.firstScene)
                        if (std::string scene = s.firstScene(); !scene.empty()) first = std::move(scene);
                return first;
            },
        .onLifecycle =
            [steps](engine::LifecycleEvent e) {
                for (auto& s : *steps)
                    if (s.onLifecycle) s.onLifecycle(e);
            },
    };
}

}  // namespace content
