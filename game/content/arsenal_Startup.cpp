// The arsenal's part of the game's start-up: the --autoplay switch. With it the gameplay scene gets the bot,
// which ends the run when the level is over: it prints its one-line summary and exits 0 on victory, 1 on game
// over, 3 when the level has not ended after 30 minutes of game time.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/Log.hpp"
#include "game/arsenal/AutoPlay.hpp"
#include "game/content/GameStartup.hpp"
#include "game/data/TheDataManager.hpp"

namespace {

bool g_autoplay = false;

[[maybe_unused]] const bool g_arsenalPart = content::AddStartupPart({
    .addOptions =
        [](CLI::App& cli) {
            cli.add_flag("--autoplay", g_autoplay,
                         "Let the game play the level itself (with --level and --difficulty); exit 0 on victory, 1 "
                         "on game over, 3 when it has not ended after 30 minutes of game time");
        },
    .configure =
        [](const engine::AppOptions&) {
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
