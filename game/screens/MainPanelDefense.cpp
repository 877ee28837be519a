/*
 * Builds the list of defense rows and drives the detail panel for the selected one. Init makes one
 * row per entry of the weapon manager's defense list and selects the first. ShowTrack makes a row
 * current and redraws the panel from its data, ending in StateOfButtons, which picks between
 * unlocking and upgrading. Upgrade works on CURRENT_TRACK, takes the gems, raises the level and
 * calls ShowTrack again to show the result.
 */
#include "game/screens/MainPanelDefense.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/LabelText.hpp"
#include "game/screens/MainCode_Weapon.hpp"
#include "game/screens/TrackDefense.hpp"

using namespace armory_look;
using LEVEL = TheEnumManager::ITEM_LEVEL;

namespace {
constexpr float kDefenseScale = 400;  // the strength that fills the bar
}

void MainPanelDefense::Init() {
    TheWeaponManager* weapons = TheWeaponManager::Instance();
    if (weapons && objPrefab && GROUP_CONTAIN) {
        for (const auto& def : weapons->LIST_DEFENSE) {
            engine::GameObject* obj = engine::Instantiate(*objPrefab, {0, 0, 0}, 0, GROUP_CONTAIN);
            auto* row = obj ? obj->GetComponent<TrackDefense>() : nullptr;
            // A skipped object isn't added to LIST_TRACK, so it leaves no gap between the rows.
            if (!row) continue;
            obj->SetName("TrackDefense_" + std::string(TheEnumManager::ToName(def->ORIGINAL_DATA.eDefense)));
            obj->transform().SetLocalScale({1, 1, 1});
            // The row's place comes from the number of rows before it, so it is set before
            // push_back: with a pitch of 132 the rows stand at 0, -132, -264.
            engine::RectOf(*obj).SetAnchoredPosition({0, -fRowPitch * static_cast<float>(LIST_TRACK.size())});
            LIST_TRACK.push_back(row);
            row->Init(def.get());
            obj->SetActive(true);
        }
    }
    ShowTrack(LIST_TRACK.empty() ? nullptr : LIST_TRACK.front());
}

void MainPanelDefense::ShowTrack(TrackDefense* row) {
    // Bound before the early return, so the buttons have their handlers even when the list is
    // empty; with no current row those handlers do nothing.
    Rebind(buUpgrade, [this] { Upgrade(); });
    Rebind(buUnlockNow, [this] { UnlockNow(); });
    if (!row || !row->DEFENSE_DATA) return;
    for (TrackDefense* r : LIST_TRACK)
        SetColor(r->Background(), r == row ? kWhite : kGrey);
    CURRENT_TRACK = row;

    DefenseData& def = *row->DEFENSE_DATA;
    // The order matters: an unlocked defense shows as unlocked however it was obtained, and a
    // gems-only one never shows a level.
    if (def.bUNLOCKED())
        label_text::Set(txtUnlockState, "STATE: UNLOCKED");
    else if (def.bIsOnlyCoinUnlock)
        label_text::Set(txtUnlockState, "UNLOCKS ONLY WITH GEMS");
    else
        label_text::Set(txtUnlockState, "UNLOCKS ON LEVEL " + std::to_string(def.iLevelToUnlock));
    label_text::Set(txtWeaponName, def.strName);
    SetSprite(imaWeaponIcon, def.sprIcon);

    const LEVEL level = def.DATA().eLevel;
    const bool top = level == LEVEL::level_7;
    const int strength = def.GetDefense(level);
    // level_7 has no successor, so next becomes 0 there and the next-level bar is drawn empty.
    const int next = top ? 0 : def.GetDefense(static_cast<LEVEL>(static_cast<int>(level) + 1));
    // A strength of 100 fills 100 / 400 = 0.25 of the bar.
    if (imaBarOfDefense) imaBarOfDefense->fillAmount = static_cast<float>(strength) / kDefenseScale;
    if (imaBarOfDefenseNextLevel) imaBarOfDefenseNextLevel->fillAmount = static_cast<float>(next) / kDefenseScale;
    if (MainCode_Weapon* armory = MainCode_Weapon::Instance())
        SetSprite(imaLevelOfDefense, armory->LevelStars(static_cast<int>(level)));
    // Strength 120 with 150 at the next level reads "120  +30"; at the top, or when the next level
    // adds nothing, only the strength is shown.
    label_text::Set(txtDefenseValue, top || next <= strength
                                         ? std::to_string(strength)
                                         : std::to_string(strength) + "  +" + std::to_string(next - strength));

    label_text::Set(txtPriceToUpgrade, std::to_string(def.GetPriceToUpgrade(level)));
    label_text::Set(txtPriteToUnlock, std::to_string(def.iPriteToUnlock));
    StateOfButtons(row);
}

// Exactly one of the two buttons is active. At level_7 the upgrade button stays but turns grey,
// reads MAX and hides its price; Upgrade itself refuses the press.
void MainPanelDefense::StateOfButtons(TrackDefense* row) {
    if (!row || !row->DEFENSE_DATA) return;
    const DefenseData& def = *row->DEFENSE_DATA;
    const bool unlocked = def.bUNLOCKED();
    SetActive(buUnlockNow, !unlocked);
    SetActive(buUpgrade, unlocked);
    const bool top = def.DATA().eLevel == LEVEL::level_7;
    SetLabel(buUpgrade, top ? "MAX" : "UPGRADE");
    SetTint(buUpgrade, top ? kGrey : kWhite);
    ShowPrice(txtPriceToUpgrade, !top);
}

void MainPanelDefense::UnlockNow() {
    if (!Services().IsCheckRightInput()) return;
    if (CURRENT_TRACK) CURRENT_TRACK->UnlockNow();
}

void MainPanelDefense::Upgrade() {
    if (!Services().IsCheckRightInput()) return;
    TrackDefense* row = CURRENT_TRACK;
    if (!row || !row->DEFENSE_DATA) return;
    DefenseData& def = *row->DEFENSE_DATA;
    DeData& data = def.DATA();
    if (!def.bUNLOCKED() || data.eLevel == LEVEL::level_7) {
        Services().PlaySound("ui_cannot");
        return;
    }
    // Read before the level changes, since the price depends on the current level.
    const int price = def.GetPriceToUpgrade(data.eLevel);
    ThePlayerData* record = Services().Record();
    // Having exactly the price is enough: 50 gems pay for an upgrade costing 50 and leave 0.
    if (!record || record->iGem < price) {
        Services().PlaySound("ui_click_next");
        ShowNote("no_gem");
    } else {
        record->iGem -= price;
        // Posted after the gems are taken, so listeners read the new balance, though the level is
        // still the old one at this point.
        TheEventManager::PostEvent_OnUpdatedBoard();
        // Adding one can't pass level_7, because that level has already returned above.
        data.eLevel = static_cast<LEVEL>(static_cast<int>(data.eLevel) + 1);
        // The record's entry gets the same level, so the next save holds the upgrade.
        if (DeData* entry = record->GetDefense(data.eDefense)) entry->eLevel = data.eLevel;
        ShowTrack(CURRENT_TRACK);
        Services().PlaySound("ui_upgrade");
    }
    StateOfButtons(row);
}
