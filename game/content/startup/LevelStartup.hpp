// The level step of the start-up: the gameplay content, and the command line of a level. `--level N` and
// `--difficulty easy|normal|nightmare` start the Gameplay scene directly, with the level and difficulty written
// into the live record as the level map would write them; `--debug-mode` opens every level and records no stars.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/content/startup/GameStartup.hpp"
#include "game/core/TheEnumManager.hpp"

class ThePlayerData;

namespace content {

inline constexpr const char* kOptionGroupLevel = "Level";

struct LevelOptions {
    static constexpr int kNotGiven = -2147483647 - 1;
    int level = kNotGiven;  // 1-based
    std::string difficulty;
    bool debugMode = false;
    // --campaign N of the bot step: the campaign's levels (0: no campaign). --difficulty then names its difficulty.
    int campaign = 0;

    // "" when the options can be played with this saved record (none: no save yet), else the reason. A win
    // appends its stars at the end of the star list, so only a level the map would open may be played and
    // recorded; --debug-mode plays any level and records no stars.
    std::string Check(const ThePlayerData* saved) const;
    std::optional<TheEnumManager::DIFFICUFT> Difficulty() const;

    // Called with the live record once the choice is written into it, before the level starts (a later step
    // changes the record for the level here, e.g. the bot's arsenal).
    std::function<void(ThePlayerData&)> onChosen;
};

// The level map's rule: the first level, a level already won, or the one after a won level.
bool IsLevelOpen(const ThePlayerData& record, int levelIndex);

// Fills `options` from the command line; they must outlive the step.
StartupStep LevelStep(LevelOptions& options);

}  // namespace content
