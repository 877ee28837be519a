// The game's guided tutorials, named on the lowest floor so that the game services can be asked about one of
// them without reaching up to the tutorial manager, which owns them and names them TheTutorialManager::TUTORIAL.
#pragma once

#include <array>
#include <string_view>

#include "game/core/TheEnumManager.hpp"

namespace tutorial_kinds {

enum class TUTORIAL { none, check_in, level_selection, gameplay, weapon, equip_fn90 };

}  // namespace tutorial_kinds

namespace the_enum_names {
template <>
struct Table<tutorial_kinds::TUTORIAL> {
    static constexpr std::array names{
        std::string_view{"none"},     std::string_view{"check_in"}, std::string_view{"level_selection"},
        std::string_view{"gameplay"}, std::string_view{"weapon"},   std::string_view{"equip_fn90"}};
};
}  // namespace the_enum_names

static_assert(TheEnumManager::Count<tutorial_kinds::TUTORIAL>() ==
              static_cast<int>(tutorial_kinds::TUTORIAL::equip_fn90) + 1);
