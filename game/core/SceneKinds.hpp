// The game's scenes and popups, named on the lowest floor so that the event bus and the game services can speak
// of them without reaching up to the scene manager. TheUiManager owns them and gives them the names the rest of
// the game uses, TheUiManager::SCENE and TheUiManager::POP_UP.
#pragma once

#include <array>
#include <string_view>

#include "game/core/TheEnumManager.hpp"

namespace scene_kinds {

// The name of each value is the name of the scene it loads.
enum class SCENE { Menu, Gameplay, Weapon, LevelSelection, Upgrade };

// The value is also the popup's index in the popup list, so the numbering is fixed, including the kinds that no
// screen shows (`shop`, `video_reward`): never reorder or remove one.
enum class POP_UP {
    setting,
    pause,
    note,
    about_us,
    shop,
    victory,
    gameover,
    rate,
    video_reward,
    loading,
    reward,
    check_in,
    wallet_connect,
};

inline constexpr int kPopupCount = 13;

}  // namespace scene_kinds

// SCENE and POP_UP join the one name table of the shared enumerations, so TheEnumManager::ToName / FromName read
// and write them like every other kind (an unknown name reads as none, never as the first value).
namespace the_enum_names {
template <>
struct Table<scene_kinds::SCENE> {
    static constexpr std::array names{std::string_view{"Menu"}, std::string_view{"Gameplay"},
                                      std::string_view{"Weapon"}, std::string_view{"LevelSelection"},
                                      std::string_view{"Upgrade"}};
};
template <>
struct Table<scene_kinds::POP_UP> {
    static constexpr std::array names{
        std::string_view{"setting"},        std::string_view{"pause"},  std::string_view{"note"},
        std::string_view{"about_us"},       std::string_view{"shop"},   std::string_view{"victory"},
        std::string_view{"gameover"},       std::string_view{"rate"},   std::string_view{"video_reward"},
        std::string_view{"loading"},        std::string_view{"reward"}, std::string_view{"check_in"},
        std::string_view{"wallet_connect"},
    };
};
}  // namespace the_enum_names

static_assert(TheEnumManager::Count<scene_kinds::POP_UP>() ==
              static_cast<int>(scene_kinds::POP_UP::wallet_connect) + 1);
static_assert(TheEnumManager::Count<scene_kinds::POP_UP>() == scene_kinds::kPopupCount);
static_assert(TheEnumManager::Count<scene_kinds::SCENE>() == static_cast<int>(scene_kinds::SCENE::Upgrade) + 1);
