/*
 * Turns a level index into a button state, and a click into a chosen level. Init works the state
 * out from the record's stars and the map's sprites and leaves it in iLevel, iStar and Unlock.
 * OnClick relies on those fields, so Init has to run first; it stores the index in the record and
 * has the map open its difficulty popup.
 */
#include "game/screens/ButtonLevel.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/screens/MainCode_LevelSelection.hpp"

namespace {
// Without a record each level reads −1, so Init opens the first level and locks the rest.
int StarOf(int level) {
    const ThePlayerData* record = Services().Record();
    return record ? record->GetStar(level) : -1;
}
}  // namespace

void ButtonLevel::Awake() {
    if (buButtonLevel) buButtonLevel->onClick.AddListener([this] { OnClick(); });
}

bool ButtonLevel::IsEmptySlot() const {
    // The index counts from zero: with 30 levels, 29 is the last real one and 30 the first empty
    // slot.
    return iLevel + 1 > MainCode_LevelSelection::TotalLevels();
}

void ButtonLevel::Init(int _level) {
    iLevel = _level;
    // Buttons are used again for other boards, so the dimming of a locked level must be undone
    // first.
    if (txtLevel) txtLevel->color = engine::Color::white();
    const MainCode_LevelSelection* map = MainCode_LevelSelection::Instance();
    auto show = [this](const engine::Sprite* sprite) {
        if (imaButton) imaButton->sprite = sprite;
    };
    if (IsEmptySlot()) {
        // The road goes on to the spots of levels still to come: they show locked, with no number.
        Unlock = false;
        iStar = -1;
        if (txtLevel) txtLevel->text.clear();
        if (map) show(map->sprLockedLevelSprite);
        return;
    }
    if (txtLevel) txtLevel->text = std::to_string(_level + 1);
    iStar = StarOf(_level);
    if (iStar > 0) {
        Unlock = true;
        if (map && !map->SPRITE_OF_LEVEL.empty()) {
            // A count above three (a hand-edited save) shows as three rather than reading past the list.
            const size_t i = std::min(static_cast<size_t>(iStar), map->SPRITE_OF_LEVEL.size()) - 1;
            show(map->SPRITE_OF_LEVEL[i]);
        }
    } else if (_level == 0 || StarOf(_level - 1) > 0) {
        Unlock = true;
        if (map) show(map->sprCurrentLevelSprite);
    } else {
        Unlock = false;
        if (map) show(map->sprLockedLevelSprite);
        if (txtLevel) txtLevel->color = {kLockedText, kLockedText, kLockedText, kLockedText};
    }
}

void ButtonLevel::OnClick() {
    if (!Services().IsCheckRightInput()) return;
    if (IsEmptySlot()) return;
    // Debug mode lets a locked level through, but an empty slot has already been turned away
    // above.
    if (!Unlock && !Services().IsDebugMode()) {
        Services().PlaySound("ui_cannot");
        engine::Log("Map").debug("LOCKED!");
        return;
    }
    Services().PlaySound("ui_click_next");
    if (ThePlayerData* record = Services().Record()) record->iCurrentLevel = iLevel;
    if (MainCode_LevelSelection* map = MainCode_LevelSelection::Instance()) map->SetActiveDifficuftPopup(true);
}
