// The arsenal's part of the game's start-up: the --autoplay switch. With it the gameplay scene gets the bot,
// which ends the run when the level is over: it prints its one-line summary and exits 0 on victory, 1 on game
// over, 3 when the level has not ended after 30 minutes of game time. With --debug-mode, --arsenal plausible
// gives the level the arsenal a player would own on reaching it (see AutoPlayArsenal.hpp) instead of a new
// player's, which is how the balance table checks the later levels.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/Log.hpp"
#include "game/arsenal/AutoPlay.hpp"
#include "game/arsenal/AutoPlayArsenal.hpp"
#include "game/content/GameStartup.hpp"
#include "game/content/GameplayStartup.hpp"
#include "game/data/TheDataManager.hpp"

namespace {

bool g_autoplay = false;
std::string g_arsenal = "start";
bool g_debugGiven = false;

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

[[maybe_unused]] const bool g_arsenalPart = content::AddStartupPart({
    .addOptions =
        [](CLI::App& cli) {
            cli.add_flag("--autoplay", g_autoplay,
                         "Let the game play the level itself (with --level and --difficulty); exit 0 on victory, 1 "
                         "on game over, 3 when it has not ended after 30 minutes of game time");
            cli.add_option("--arsenal", g_arsenal,
                           "With --debug-mode: play --level with the arsenal of a new player (start, the default) "
                           "or of a player who won every level before it on easy and spent the gems (plausible)");
            // Whether the debug switch was given is known only once everything is parsed (another part adds it).
            cli.final_callback([&cli] {
                const CLI::Option* debug = cli.get_option_no_throw("--debug-mode");
                g_debugGiven = debug && debug->count() > 0;
            });
        },
    .configure =
        [](const engine::AppOptions&) {
            if (g_arsenal != "start" && g_arsenal != "plausible")
                return "--arsenal: unknown arsenal '" + g_arsenal + "' (one of: start, plausible)";
            if (g_arsenal == "plausible") {
                if (!g_debugGiven) return std::string("--arsenal plausible needs --debug-mode");
                content::LevelOptions::onChosen = GivePlausibleArsenal;
            }
            AutoPlay::enabled = g_autoplay;
            if (g_autoplay) {
                AutoPlay::onFinished = [](AutoPlay::Result result, const std::string& summary) {
                    if (TheDataManager* data = TheDataManager::Instance()) data->SaveDataPlayer();
                    std::printf("%s\n", summary.c_str());
                    std::fflush(stdout);
                    engine::Log("AutoPlay").info("{}", summary);
                    engine::FlushLogs();
                    // The record is saved and the line is out; nothing else of the run needs tearing down.
                    std::_Exit(static_cast<int>(result));
                };
            }
            return std::string();
        },
    .start = {},
    .firstScene = {},
    .onLifecycle = {},
});

}  // namespace
