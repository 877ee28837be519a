#include "game/content/startup/LevelStartup.hpp"

#include <CLI/CLI.hpp>

#include <regex>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/data/PlayerSaveFile.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/level/MainCode_Gameplay.hpp"

namespace content {

bool IsLevelOpen(const ThePlayerData& record, int levelIndex) {
    return levelIndex == 0 || record.GetStar(levelIndex) > 0 || record.GetStar(levelIndex - 1) > 0;
}

std::optional<TheEnumManager::DIFFICUFT> LevelOptions::Difficulty() const {
    if (difficulty.empty()) return TheEnumManager::DIFFICUFT::easy;
    return TheEnumManager::FromName<TheEnumManager::DIFFICUFT>(difficulty);
}

std::string LevelOptions::Check(const ThePlayerData* saved) const {
    if (!difficulty.empty() && !Difficulty())
        return "--difficulty: unknown difficulty '" + difficulty + "' (one of: easy, normal, nightmare)";
    if (level == kNotGiven) {
        if (!difficulty.empty() && campaign == 0) return "--difficulty needs --level or --campaign";
        return {};
    }
    if (campaign != 0) return "--level and --campaign exclude each other (a campaign starts at the menu)";
    if (level < 1 || level > 45) return "--level: " + std::to_string(level) + " is not a level (1 to 45)";
    if (debugMode) return {};
    const ThePlayerData empty;
    if (!IsLevelOpen(saved ? *saved : empty, level - 1))
        return "--level " + std::to_string(level) +
               ": this level is still locked on the level map (win the level before it first, or add --debug-mode "
               "to play it without recording stars)";
    return {};
}

namespace {

// The data manager loads the saved record in its Start; this starts right after it (it was made after it) and
// before anything of the Gameplay scene starts, so the level reads the choice.
class ApplyLevelOptions : public engine::Component {
public:
    const LevelOptions* options = nullptr;
    void Start() override {
        if (ThePlayerData* r = TheDataManager::Record(); r && options) {
            r->iCurrentLevel = options->level - 1;
            // Check() refused an unknown name before the game started, so there is always one here.
            if (const auto difficulty = options->Difficulty()) r->CURRENT_DIFFICUFT = *difficulty;
            if (options->onChosen) options->onChosen(*r);
        }
        engine::Destroy(&gameObject());
    }
};

}  // namespace

StartupStep LevelStep(LevelOptions& o) {
    return {
        .addOptions =
            [&o](CLI::App& cli) {
                cli.add_option("--level", o.level, "Start this level (1 to 45) directly")
                    ->group(kOptionGroupLevel)
                    ->check(CLI::Validator(
                        [](std::string& v) {
                            // Only the shape here: Check() names a number outside 1..45 with the range.
                            static const std::regex number(R"(^-?[0-9]{1,9}$)");
                            return std::regex_match(v, number) ? std::string() : "expected a level number, 1 to 45";
                        },
                        "N"));
                cli.add_option("--difficulty", o.difficulty, "Difficulty of --level: easy, normal or nightmare")
                    ->group(kOptionGroupLevel);
                cli.add_flag("--debug-mode", o.debugMode, "Debug mode: every level is open and a win records no stars")
                    ->group(kOptionGroupLevel);
            },
        .configure =
            [&o](const engine::AppOptions&) {
                if (o.debugMode) TheDataManager::startMode = TheDataManager::MODE::Debug;
                if (o.level == LevelOptions::kNotGiven && o.difficulty.empty()) return std::string();
                std::optional<ThePlayerData> saved;
                if (o.level >= 1 && o.level <= 45 && !o.debugMode) {
                    PlayerSaveFile file(engine::Paths::Join(engine::Paths::DataDir(), PlayerSaveFile::kFileName));
                    if (file.Exists()) saved = file.Load().record;
                }
                return o.Check(saved ? &*saved : nullptr);
            },
        .start =
            [&o](engine::World& world) {
                RegisterGameplayContent();
                if (o.level == LevelOptions::kNotGiven) return;
                // Straight into a level: the managers the menu would have made, awake (the record loaded, the
                // catalogue tied to it) before the Gameplay scene is built, as they are when the menu comes
                // first; then the choice goes into the live record as the level map writes it.
                world.BeginBuild();
                BuildPersistentManagers(world);
                engine::GameObject* apply = world.CreateObject("ApplyLevelOptions");
                apply->AddComponent<ApplyLevelOptions>()->options = &o;
                world.DontDestroyOnLoad(apply);
                world.EndBuild();
            },
        .firstScene = [&o] { return o.level != LevelOptions::kNotGiven ? std::string("Gameplay") : std::string(); },
        .onLifecycle =
            [](engine::LifecycleEvent e) {
                using E = engine::LifecycleEvent;
                if (e != E::FocusLost && e != E::WillEnterBackground) return;
                if (MainCode_Gameplay* g = MainCode_Gameplay::Instance()) g->HandleFocusLost();
            },
    };
}

}  // namespace content
