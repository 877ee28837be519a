#include "game/content/startup/BotStartup.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "game/arsenal/AutoPlay.hpp"
#include "game/arsenal/AutoPlayArsenal.hpp"
#include "game/data/TheDataManager.hpp"

namespace content {

namespace {

// Replaces the new player's arsenal with the one worked out for the level about to start.
void GivePlausibleArsenal(ThePlayerData& record) {
    const std::optional<autoplay::ArsenalPlan> plan = autoplay::ArsenalPlan::Load();
    if (!plan) return;
    const autoplay::PlausibleArsenal arsenal =
        autoplay::PlausibleArsenalBefore(record.iCurrentLevel + 1, *plan, autoplay::ArsenalCatalogue::Load());
    auto& log = engine::Log("AutoPlay");
    log.info("plausible arsenal for level {}: {} gems earned, {} spent", record.iCurrentLevel + 1, arsenal.earned,
             arsenal.spent);
    for (const std::string& line : arsenal.bought)
        log.info("  {}", line);
    autoplay::ApplyToLiveRecord(arsenal.record);
}

}  // namespace

StartupStep BotStep(LevelOptions& level) {
    struct Options {
        bool autoplay = false;
        std::string arsenal = "start";
    };
    auto o = std::make_shared<Options>();
    return {
        .addOptions =
            [o](CLI::App& cli) {
                cli.add_flag(
                       "--autoplay", o->autoplay,
                       "Let the game play the level itself (with --level and --difficulty); exit 0 on victory, "
                       "1 on game over, 3 when it has not ended after 30 minutes (simulated time when headless); a "
                       "signal (SIGTERM) saves and exits 128 + its number")
                    ->group(kOptionGroupBot);
                cli.add_option("--arsenal", o->arsenal,
                               "With --debug-mode: play --level with the arsenal of a new player (start, the default) "
                               "or of a player who won every level before it on easy and spent the gems (plausible)")
                    ->group(kOptionGroupBot);
            },
        .configure =
            [o, &level](const engine::AppOptions&) {
                if (o->arsenal != "start" && o->arsenal != "plausible")
                    return "--arsenal: unknown arsenal '" + o->arsenal + "' (one of: start, plausible)";
                if (o->arsenal == "plausible") {
                    if (!level.debugMode) return std::string("--arsenal plausible needs --debug-mode");
                    level.onChosen = GivePlausibleArsenal;
                }
                AutoPlay::enabled = o->autoplay;
                if (o->autoplay) {
                    AutoPlay::onFinished = [](AutoPlay::Result result, const std::string& summary) {
                        if (TheDataManager* data = TheDataManager::Instance()) data->SaveDataPlayer();
                        std::printf("%s\n", summary.c_str());
                        std::fflush(stdout);
                        engine::Log("AutoPlay").info("{}", summary);
                        // The program ends after this frame through the usual teardown, so a sanitizer build
                        // checks the whole run for leaks, and the status is the result.
                        engine::Platform::Quit(static_cast<int>(result));
                    };
                }
                return std::string();
            },
        .start = {},
        .firstScene = {},
        .onLifecycle = {},
    };
}

}  // namespace content
