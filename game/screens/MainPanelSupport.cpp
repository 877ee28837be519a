/*
 * Shows the explosives page and sells its supports one unit at a time. The rows come ready in
 * LIST_TRACK; Init sets them up and selects the first. ShowTrack fills the detail panel from the
 * selected row and leaves the count and the buy button to StateOfButtons. Buy acts on
 * CURRENT_TRACK, pays from the record's gems, raises the count and refreshes both the row and the
 * button.
 */
#include "game/screens/MainPanelSupport.hpp"

#include <cstdio>
#include <string>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/SupportData.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/LabelText.hpp"
#include "game/screens/TrackSupport.hpp"

using namespace armory_look;

namespace {
// "Damage 150", "Radius 1.6", "Lasts 4.0 s": the numbers of one unit, with the upgrades in force; a number the
// support does not have (a freeze deals no damage) is left out.
std::string Stats(const SupportData& support) {
    std::string out;
    char line[48];
    if (const int damage = support.GetDamage(); damage > 0) out += "Damage " + std::to_string(damage) + "\n";
    if (const float range = support.GetRange(); range > 0) {
        std::snprintf(line, sizeof line, "Radius %.1f\n", static_cast<double>(range));
        out += line;
    }
    if (const float time = support.GetTime(); time > 0) {
        std::snprintf(line, sizeof line, "Lasts %.1f s\n", static_cast<double>(time));
        out += line;
    }
    // Drops the line break after the last number: damage 150, radius 1.6 and no time give "Damage
    // 150", a break and "Radius 1.6". With no numbers at all there is nothing to drop, and
    // pop_back on an empty string is undefined.
    if (!out.empty()) out.pop_back();
    return out;
}
}  // namespace

void MainPanelSupport::Init() {
    // The rows are set up here, before the explosives page first opens, so the first one can be shown at once.
    for (TrackSupport* row : LIST_TRACK)
        row->Setup();
    ShowTrack(LIST_TRACK.empty() ? nullptr : LIST_TRACK.front());
}

// A null row is stored too: it greys every row, clears the selection and makes Buy do nothing,
// while the texts of the last support stay.
void MainPanelSupport::ShowTrack(TrackSupport* row) {
    for (TrackSupport* r : LIST_TRACK)
        SetColor(r->Background(), r == row ? kWhite : kGrey);
    CURRENT_TRACK = row;
    Rebind(buBuy, [this] { Buy(); });
    if (!row || !row->SUPPORT_DATA) return;
    const SupportData& support = *row->SUPPORT_DATA;
    label_text::Set(txtName, support.strName);
    label_text::Set(txtContent, support.strContent);
    label_text::Set(txtPriceToBuy, std::to_string(support.iPrice));
    label_text::Set(txtMaxValue, "/ " + std::to_string(support.iMaxValue));
    SetSprite(imaMainIcon, support.sprIcon);
    label_text::Set(txtStats, Stats(support));
    StateOfButtons(row);
}

void MainPanelSupport::StateOfButtons(TrackSupport* row) {
    if (!row || !row->SUPPORT_DATA || !row->SUPPORT_DATA->m_data) return;
    const SupportData& support = *row->SUPPORT_DATA;
    const int count = support.DATA().iCurrentValue;
    // With a maximum of 5, a count of 4 still offers BUY, and 5 turns the button into a grey MAX
    // without a price.
    const bool canBuy = count < support.iMaxValue;
    SetLabel(buBuy, canBuy ? "BUY" : "MAX");
    SetTint(buBuy, canBuy ? kWhite : kGrey);
    ShowPrice(txtPriceToBuy, canBuy);
    label_text::Set(txtValue, std::to_string(count));
}

void MainPanelSupport::Buy() {
    if (!Services().IsCheckRightInput()) return;
    TrackSupport* row = CURRENT_TRACK;
    if (!row || !row->SUPPORT_DATA || !row->SUPPORT_DATA->m_data) return;
    SupportData& support = *row->SUPPORT_DATA;
    SuData& data = support.DATA();
    // The limit is checked again here, before any gems are touched, so a press on the MAX button
    // costs nothing.
    if (data.iCurrentValue >= support.iMaxValue) {
        Services().PlaySound("ui_cannot");
        return;
    }
    ThePlayerData* record = Services().Record();
    // A balance equal to the price is enough. Without a record the purchase ends in the same
    // no-gem note.
    if (!record || record->iGem < support.iPrice) {
        Services().PlaySound("ui_click_next");
        ShowNote("no_gem");
    } else {
        record->iGem -= support.iPrice;
        // Listeners see the reduced balance but the old count, which goes up on the next line.
        TheEventManager::PostEvent_OnUpdatedBoard();
        data.iCurrentValue += 1;
        // Called after the count has changed, so the row can show the new number.
        row->ShowInfo();
        Services().PlaySound("ui_purchase");
    }
    // Runs after a refusal for lack of gems as well; after a purchase it updates the count and
    // switches to MAX when the last unit was bought.
    StateOfButtons(row);
}
