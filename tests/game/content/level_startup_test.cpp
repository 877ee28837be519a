// The command line of a level: which --level / --difficulty combinations start, and which are refused.
#include <gtest/gtest.h>

#include "game/content/startup/LevelStartup.hpp"
#include "game/data/ThePlayerData.hpp"

namespace {

using content::LevelOptions;

TEST(LevelOptions, RefusesWhatTheLevelMapWouldNotOpen) {
    ThePlayerData twoWon;
    twoWon.SetStar(0, 3);
    twoWon.SetStar(1, 1);
    const int none = LevelOptions::kNotGiven;
    struct Case {
        int level;
        const char* difficulty;
        bool debug;
        const ThePlayerData* saved;
        bool ok;
    } cases[] = {
        {none, "", false, nullptr, true},        // no options: the menu as usual
        {1, "", false, nullptr, true},           // the first level is always open, even without a save
        {2, "normal", false, nullptr, false},    // not yet won the first
        {3, "nightmare", false, &twoWon, true},  // the one after the last level won
        {4, "easy", false, &twoWon, false},      // two ahead
        {4, "easy", true, &twoWon, true},        // debug mode opens every level
        {45, "", true, nullptr, true},           {0, "", true, nullptr, false},  // outside 1…45, debug or not
        {46, "", true, nullptr, false},          {-3, "", false, nullptr, false},
        {1, "hard", false, nullptr, false},       // unknown difficulty
        {none, "normal", false, nullptr, false},  // a difficulty without a level
    };
    for (const Case& c : cases) {
        LevelOptions o;
        o.level = c.level;
        o.difficulty = c.difficulty;
        o.debugMode = c.debug;
        EXPECT_EQ(o.Check(c.saved).empty(), c.ok) << c.level << " " << c.difficulty << " debug " << c.debug;
    }
}

TEST(LevelOptions, DifficultyNames) {
    LevelOptions o;
    EXPECT_EQ(o.Difficulty(), TheEnumManager::DIFFICUFT::easy);
    o.difficulty = "nightmare";
    EXPECT_EQ(o.Difficulty(), TheEnumManager::DIFFICUFT::nightmare);
    o.difficulty = "Normal";
    EXPECT_EQ(o.Difficulty(), std::nullopt) << "names are exact";
}

}  // namespace
