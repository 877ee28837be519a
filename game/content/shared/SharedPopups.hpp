// The popups every screen shares, in the one popup style of UiKit: settings, pause, note, about, rate, and the
// black cover of scene changes; and the gem counter several screens show. Each builder fills the popup's root on
// the popup canvas (tests build them alone).
#pragma once

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
}

namespace content {

void BuildSettingPopup(engine::GameObject* root);
void BuildPausePopup(engine::GameObject* root);
void BuildNotePopup(engine::GameObject* root);
void BuildAboutPopup(engine::GameObject* root);
void BuildRatePopup(engine::GameObject* root);
void BuildLoadingCover(engine::GameObject* root);
// A gem counter (gem icon and value) under `parent`, centred at `pos`.
engine::GameObject* BuildGemBoard(engine::GameObject* parent, engine::Vector2 pos);

}  // namespace content
