#include "game/content/startup/BotStartup.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "game/arsenal/AutoPlay.hpp"
#include "game/arsenal/AutoPlayArsenal.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/CampaignBot.hpp"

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

// The status a bot's run ends with: its result's, unless the save made as it ended failed (a full disk). A
// script would take a run whose winnings are not on disk for a success, so it is told in one line and ends with
// its own status.
constexpr int kExitNotSaved = 4;

int ExitStatus(int result, const char* logger) {
    const TheDataManager* data = TheDataManager::Instance();
    if (data && !data->lastSaveFailed()) return result;
    const std::string line = "the save could not be written (see the log): what this run won is not kept; exit " +
                             std::to_string(kExitNotSaved);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    engine::Log(logger).error("{}", line);
    return kExitNotSaved;
}

}  // namespace

StartupStep BotStep(LevelOptions& level) {
    struct Options {
        bool autoplay = false;
        std::string arsenal = "start";
        TheEnumManager::DIFFICUFT campaignDifficulty = TheEnumManager::DIFFICUFT::easy;
    };
    auto o = std::make_shared<Options>();
    return {
        .addOptions =
            [o, &level](CLI::App& cli) {
                cli.add_flag(
                       "--autoplay", o->autoplay,
                       "Let the game play the level itself (with --level and --difficulty); exit 0 on victory, "
                       "1 on game over, 3 when it has not ended after 30 minutes (simulated time when headless), 4 "
                       "when its save could not be written; a signal (SIGTERM) saves and exits 128 + its number")
                    ->group(kOptionGroupBot);
                cli.add_option("--campaign", level.campaign,
                               "With --autoplay and --data-dir: play a new player's campaign from the menu through "
                               "the real screens until N levels are won at --difficulty (easy by default); exit 0 "
                               "when they are, 1 on a game over, 3 when a screen stays unchanged for 60 s, 4 when "
                               "its save could not be written")
                    ->group(kOptionGroupBot)
                    ->check(CLI::Validator(
                        [](std::string& v) {
                            // 0 is how the options say "no campaign": asked for on the command line it is a
                            // mistake, not a way to leave the campaign out.
                            static const std::regex number(R"(^[0-9]{1,9}$)");
                            return std::regex_match(v, number) && std::stoi(v) >= 1
                                       ? std::string()
                                       : "expected a number of levels, 1 to 45";
                        },
                        "N"));
                cli.add_option("--arsenal", o->arsenal,
                               "With --debug-mode: play --level with the arsenal of a new player (start, the default) "
                               "or of a player who won every level before it on easy and spent the gems (plausible)")
                    ->group(kOptionGroupBot);
            },
        .configure =
            [o, &level](const engine::AppOptions& app) {
                if (level.campaign != 0) {
                    if (level.campaign < 1 || level.campaign > 45)
                        return "--campaign: " + std::to_string(level.campaign) + " is not a number of levels (1 to 45)";
                    if (!o->autoplay) return std::string("--campaign needs --autoplay");
                    // It spends gems and stars: never a real player's save.
                    if (app.dataDir.empty())
                        return std::string(
                            "--campaign needs --data-dir DIR (it must never play on a real player's save)");
                    if (level.debugMode) return std::string("--campaign plays a real campaign: leave out --debug-mode");
                    if (o->arsenal != "start")
                        return std::string("--campaign buys its own arsenal: leave out --arsenal");
                    o->campaignDifficulty = level.Difficulty().value_or(TheEnumManager::DIFFICUFT::easy);
                } else if (o->autoplay && level.level == LevelOptions::kNotGiven) {
                    return std::string("--autoplay needs --level N or --campaign N");
                }
                if (o->arsenal != "start" && o->arsenal != "plausible")
                    return "--arsenal: unknown arsenal '" + o->arsenal + "' (one of: start, plausible)";
                if (o->arsenal == "plausible") {
                    if (!level.debugMode) return std::string("--arsenal plausible needs --debug-mode");
                    if (level.level == LevelOptions::kNotGiven)
                        return std::string("--arsenal plausible needs --level N (it is the arsenal for that level)");
                    level.onChosen = GivePlausibleArsenal;
                }
                AutoPlay::enabled = o->autoplay;
                if (level.campaign != 0) {
                    CampaignBot::onLine = [](const std::string& line) {
                        std::printf("%s\n", line.c_str());
                        std::fflush(stdout);
                        engine::Log("Campaign").info("{}", line);
                    };
                    // The record is saved and the lines are out; the program ends after this frame through the
                    // usual teardown, as a level's bot does, so a sanitizer build checks the whole campaign too.
                    CampaignBot::onExit = [](CampaignBot::Result result) {
                        engine::Platform::Quit(ExitStatus(static_cast<int>(result), "Campaign"));
                    };
                } else if (o->autoplay) {
                    AutoPlay::onFinished = [](AutoPlay::Result result, const std::string& summary) {
                        if (TheDataManager* data = TheDataManager::Instance()) data->SaveDataPlayer();
                        std::printf("%s\n", summary.c_str());
                        std::fflush(stdout);
                        engine::Log("AutoPlay").info("{}", summary);
                        // The program ends after this frame through the usual teardown, so a sanitizer build
                        // checks the whole run for leaks, and the status is the result (or that it was not kept).
                        engine::Platform::Quit(ExitStatus(static_cast<int>(result), "AutoPlay"));
                    };
                }
                return std::string();
            },
        .start =
            [o, &level](engine::World& world) {
                if (level.campaign == 0) return;
                engine::GameObject* obj = world.CreateObject("CampaignBot");
                auto* bot = obj->AddComponent<CampaignBot>();
                bot->iLevels = level.campaign;
                bot->eDifficulty = o->campaignDifficulty;
                world.DontDestroyOnLoad(obj);
            },
        .firstScene = {},
        .onLifecycle = {},
    };
}

}  // namespace content
