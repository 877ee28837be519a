// The persistent manager of scene changes and popups. This header starts with what the event bus already needs
// (the popup kinds and their names); the manager's fields and operations join it in this same class.
#pragma once

#include <array>
#include <string_view>

#include "game/services/TheEnumManager.hpp"

class TheUiManager {
public:
    // The value is also the popup's index in the popup list, so the numbering is fixed, including the kinds that
    // no screen shows (`shop`, `video_reward`): never reorder or remove one.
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
};

// POP_UP joins the one name table of the shared enumerations, so TheEnumManager::ToName / FromName read and write
// it like every other kind (an unknown name reads as none, never as `setting`).
namespace the_enum_names {
template <>
struct Table<TheUiManager::POP_UP> {
    static constexpr std::array names{
        std::string_view{"setting"},        std::string_view{"pause"},  std::string_view{"note"},
        std::string_view{"about_us"},       std::string_view{"shop"},   std::string_view{"victory"},
        std::string_view{"gameover"},       std::string_view{"rate"},   std::string_view{"video_reward"},
        std::string_view{"loading"},        std::string_view{"reward"}, std::string_view{"check_in"},
        std::string_view{"wallet_connect"},
    };
};
}  // namespace the_enum_names

static_assert(TheEnumManager::Count<TheUiManager::POP_UP>() ==
              static_cast<int>(TheUiManager::POP_UP::wallet_connect) + 1);
