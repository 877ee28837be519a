// Small helpers shared by the data suite.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "game/data/ThePlayerData.hpp"

namespace data_test {

inline std::string ReadText(const std::string& path) {
    // Binary mode keeps line endings as they are on disk, so comparisons are byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // If the file cannot be opened, nothing is copied and the result is an empty string, not an
    // error.
    s << in.rdbuf();
    return s.str();
}

inline std::string Fixture(const std::string& name) {
    // Built from the source folder, so the working directory of the test run does not matter.
    return ReadText(std::string(LASTLINE_SOURCE_DIR) + "/tests/game/data/fixtures/" + name);
}

// A record with something in every field and list.
inline ThePlayerData FullRecord() {
    using E = TheEnumManager;
    ThePlayerData d;
    d.CURRENT_DIFFICUFT = E::DIFFICUFT::nightmare;
    d.bFirstGame = true;
    d.iCurrentLevel = 14;
    d.iGem = -3;
    d.LIST_STAR = {3, 2, 1, 0, 3};
    for (int i = 0; i < E::Count<E::WEAPON>(); ++i) {
        // The remainder keeps the level between 0 and 6 however many weapons there are: index 8
        // gets 1.
        d.LIST_WEAPON.push_back(
            std::make_shared<WeData>(WeData{static_cast<E::WEAPON>(i), static_cast<E::ITEM_LEVEL>(i % 7), i % 2 == 0,
                                            i % 3 == 0, i * 100, i, i == 0, i == 9}));
    }
    for (int i = 0; i < E::Count<E::DEFENSE>(); ++i) {
        // Levels count down from 6, so this stays non-negative only for up to seven defenses.
        d.LIST_DEFENSE.push_back(std::make_shared<DeData>(
            DeData{static_cast<E::DEFENSE>(i), static_cast<E::ITEM_LEVEL>(6 - i), i == 0, i != 1, i == 2}));
    }
    for (int i = 0; i < E::Count<E::KIND_OF_UPGRADE>(); ++i) {
        d.LIST_UPGRADE.push_back(std::make_shared<Updata>(Updata{static_cast<E::KIND_OF_UPGRADE>(i), i % 4 == 1}));
    }
    for (int i = 0; i < E::Count<E::SUPPORT>(); ++i) {
        // Starts at the largest 32-bit int and counts down, so the values sit at the limit without
        // overflowing.
        d.LIST_SUPPORT.push_back(std::make_shared<SuData>(SuData{static_cast<E::SUPPORT>(i), 2147483647 - i}));
    }
    d.iCurrentDay = 35;
    d.iCheckInDay = 29;
    d.iCheckInMonth = 2;
    d.iCheckInYear = 2028;
    return d;
}

}  // namespace data_test
