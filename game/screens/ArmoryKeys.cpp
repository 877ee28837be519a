/*
 * Works the armory from the keyboard through the screen's own buttons, rows and slots. Update
 * polls the keys each frame and hands them to helpers, which ask the armory for its current panel
 * and act on that panel's current row. The selection lives in the panels and the open tab in
 * MainCode_Weapon, so nothing is remembered here between frames. Apart from OpenTab, the helpers
 * use the armory instance without testing it and must be called only after Update has found one.
 */
#include "game/screens/ArmoryKeys.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/GunData.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/MainCode_Weapon.hpp"
#include "game/screens/TrackDefense.hpp"
#include "game/screens/TrackSupport.hpp"
#include "game/screens/TrackWeapon.hpp"

using engine::Input;
using engine::Key;
using PANEL = MainCode_Weapon::PANEL;

namespace {

// Clicks a button the way a tap would, but only one the player can see.
void Press(engine::Button* button) {
    // A button that fails either test is passed over silently, so callers can press two
    // alternatives in a row and let whichever is shown answer.
    if (armory_look::IsShown(button) && button->isActiveAndEnabled()) button->Click();
}

template <class Row>
int IndexOf(const std::vector<Row*>& rows, const Row* row) {
    // The -1 for no selection works with MoveSelection's arithmetic: a step of 1 leads to row 0, a
    // step of -1 to -2, which fails the range test.
    const auto it = std::find(rows.begin(), rows.end(), row);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

}  // namespace

void ArmoryKeys::Update() {
    // Leaves before any key is read, so a key pressed meanwhile is not acted on later: GetKeyDown
    // is polled afresh each frame.
    if (Services().IsConducting() || Services().IsAnyPopupShowing()) return;
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    if (!armory) return;

    // The press that just closed a popup is used up.
    if (Input::GetKeyDown(Key::Escape) && !Services().IsBackKeyTaken()) armory->SetButton(armory->buBack);
    if (Input::GetKeyDown(Key::Space)) armory->SetButton(armory->buStart);

    // The digits map to tab indexes 0 to 2; OpenTab ignores an index beyond the panels that exist.
    static constexpr Key kTabKeys[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3};
    for (int i = 0; i < 3; ++i)
        if (Input::GetKeyDown(kTabKeys[i])) OpenTab(i);
    const int tabs = static_cast<int>(armory->LIST_PANEL_MANAGER.size());
    // Using the panel's enum value as a list index relies on LIST_PANEL_MANAGER being in the order
    // of PANEL.
    const int current = static_cast<int>(armory->CurrentPanel());
    // Keeps the remainders below from dividing by zero when there are no panels.
    if (tabs > 0) {
        if (Input::GetKeyDown(Key::Tab) || Input::GetKeyDown(Key::Right)) OpenTab((current + 1) % tabs);
        // Adding `tabs` first keeps the left side from going negative: with three tabs, going left
        // from 0 gives (0 + 3 - 1) % 3 = 2.
        if (Input::GetKeyDown(Key::Left)) OpenTab((current + tabs - 1) % tabs);
    }

    if (Input::GetKeyDown(Key::Up)) MoveSelection(-1);
    if (Input::GetKeyDown(Key::Down)) MoveSelection(1);
    if (Input::GetKeyDown(Key::Return)) MainAction();
    if (Input::GetKeyDown(Key::U)) Upgrade();
    if (Input::GetKeyDown(Key::B)) Buy();
    if (Input::GetKeyDown(Key::Delete) || Input::GetKeyDown(Key::Backspace)) TakeOff();
}

void ArmoryKeys::OpenTab(int index) {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    if (!armory || index < 0 || index >= static_cast<int>(armory->LIST_PANEL_MANAGER.size())) return;
    // Through the tab's own button, so a tab shut for this visit stays shut.
    Press(armory->LIST_PANEL_MANAGER[static_cast<size_t>(index)].buPanel);
}

void ArmoryKeys::MoveSelection(int step) {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    switch (armory->CurrentPanel()) {
        case PANEL::weapon: {
            MainPanelWeapon& panel = armory->m_MainPanelWeapon;
            const auto& rows = panel.LIST_TRACK;
            // Rows that cannot be picked (guns of an offline account) are stepped over.
            for (int i = IndexOf(rows, panel.CURRENT_TRACK) + step; i >= 0 && i < static_cast<int>(rows.size());
                 i += step) {
                // From row 2 with a step of -1, an unselectable row 1 leads on to row 0. The walk
                // stops at either end without wrapping, leaving the selection alone if no row
                // qualified.
                TrackWeapon* row = rows[static_cast<size_t>(i)];
                if (!row->IsSelectable()) continue;
                row->SetButton(row->buThis);
                // The row's own handler decides whether the pick takes effect, so the list scrolls
                // only if this row really became the current one. The walk ends here in either
                // case.
                if (panel.CURRENT_TRACK == row) panel.ScrollToShow(row);
                break;
            }
            break;
        }
        case PANEL::defense: {
            MainPanelDefense& panel = armory->m_MainPanelDefense;
            // No wrapping and no skipping in this list: on the last of four rows, 3 + 1 = 4 fails
            // the range test and the key does nothing.
            const int i = IndexOf(panel.LIST_TRACK, panel.CURRENT_TRACK) + step;
            if (i >= 0 && i < static_cast<int>(panel.LIST_TRACK.size())) {
                TrackDefense* row = panel.LIST_TRACK[static_cast<size_t>(i)];
                row->SetButton(row->buThis);
            }
            break;
        }
        case PANEL::exploisives: {
            MainPanelSupport& panel = armory->m_MainPanelSupport;
            // Same bounds as the defense list, but these rows are picked through ButtonThis.
            const int i = IndexOf(panel.LIST_TRACK, panel.CURRENT_TRACK) + step;
            if (i >= 0 && i < static_cast<int>(panel.LIST_TRACK.size()))
                panel.LIST_TRACK[static_cast<size_t>(i)]->ButtonThis();
            break;
        }
    }
}

void ArmoryKeys::MainAction() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    switch (armory->CurrentPanel()) {
        case PANEL::weapon: {
            MainPanelWeapon& panel = armory->m_MainPanelWeapon;
            TrackWeapon* row = panel.CURRENT_TRACK;
            if (!row || !row->GUN_DATA) return;
            // An owned gun is equipped by the row's own button; a locked one is handled by the
            // panel's purchase buttons.
            if (row->GUN_DATA->bUNLOCKED()) {
                // Goes to the row's handler directly, so only visibility is tested here, not
                // whether the button is enabled as Press would.
                if (armory_look::IsShown(row->buEquip)) row->SetButton(row->buEquip);
            } else {
                // Two ways to get a locked gun share the key; Press lets through only a button
                // that is on show.
                Press(panel.buUnlockNow);
                Press(panel.buBuyNFT);
            }
            break;
        }
        case PANEL::defense: {
            MainPanelDefense& panel = armory->m_MainPanelDefense;
            TrackDefense* row = panel.CURRENT_TRACK;
            if (!row || !row->DEFENSE_DATA) return;
            if (row->DEFENSE_DATA->bUNLOCKED()) {
                if (armory_look::IsShown(row->buEquip)) row->SetButton(row->buEquip);
            } else {
                Press(panel.buUnlockNow);
            }
            break;
        }
        case PANEL::exploisives:
            // There is no unlock or equip step in this panel, so Return does the same as B.
            Press(armory->m_MainPanelSupport.buBuy);
            break;
    }
}

void ArmoryKeys::Upgrade() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    if (armory->CurrentPanel() == PANEL::weapon) {
        // The ordinary and the NFT upgrade have separate buttons, and U tries both. The explosives
        // panel has no branch, so the key does nothing there.
        Press(armory->m_MainPanelWeapon.buUpgrade);
        Press(armory->m_MainPanelWeapon.buUpgradeNFT);
    } else if (armory->CurrentPanel() == PANEL::defense) {
        Press(armory->m_MainPanelDefense.buUpgrade);
    }
}

void ArmoryKeys::Buy() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    // B buys ammo for guns and stock for explosives; in the defense panel neither test matches.
    if (armory->CurrentPanel() == PANEL::weapon) Press(armory->m_MainPanelWeapon.buBuyAmmo);
    if (armory->CurrentPanel() == PANEL::exploisives) Press(armory->m_MainPanelSupport.buBuy);
}

void ArmoryKeys::TakeOff() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    if (armory->CurrentPanel() == PANEL::weapon) {
        // The selected row need not be equipped: the slot is looked up by the row's gun data, and
        // without a matching slot nothing is removed.
        TrackWeapon* row = armory->m_MainPanelWeapon.CURRENT_TRACK;
        if (row)
            if (auto* slot = armory->m_mainEquitpedWeapon.GetSubWeapon(row->GUN_DATA)) slot->Remove();
    } else if (armory->CurrentPanel() == PANEL::defense) {
        // The same lookup against the defense slots, keyed by the row's defense data.
        TrackDefense* row = armory->m_MainPanelDefense.CURRENT_TRACK;
        if (row)
            if (auto* slot = armory->m_mainEquitpedDefense.GetSubWeapon(row->DEFENSE_DATA)) slot->Remove();
    }
}
