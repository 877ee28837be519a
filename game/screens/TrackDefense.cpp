/*
 * Binds one armory row to a defense and keeps its icon, lock and equip button in step with that
 * defense's record. Init is the single full repaint: the equip events and UnlockNow change the
 * data first and then call it. Selecting and equipping go through the MainCode_Weapon instance,
 * and those steps are skipped when there is none. A row hears the equip events only between
 * OnEnable and OnDisable.
 */
#include "game/screens/TrackDefense.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/LabelText.hpp"
#include "game/screens/MainCode_Weapon.hpp"

using namespace armory_look;

void TrackDefense::Awake() {
    for (engine::Button* b : {buThis, buEquip})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void TrackDefense::OnEnable() {
    TheEventManager::OnAddToEquipedDefenseList.Subscribe(this, &TrackDefense::HandleAddToEquipedDefense);
    TheEventManager::OnRemoveToEquipedDefenseList.Subscribe(this, &TrackDefense::HandleRemoveToEquipedDefense);
}

void TrackDefense::OnDisable() {
    // Mirrors OnEnable pair by pair. A subscription left behind would keep calling a row that is
    // switched off.
    TheEventManager::OnAddToEquipedDefenseList.Unsubscribe(this, &TrackDefense::HandleAddToEquipedDefense);
    TheEventManager::OnRemoveToEquipedDefenseList.Unsubscribe(this, &TrackDefense::HandleRemoveToEquipedDefense);
}

engine::Image* TrackDefense::Background() const {
    return ImageOf(buThis);
}

void TrackDefense::ShowEquipped(bool equipped) {
    SetSprite(ImageOf(buEquip), equipped ? sprButtonEquiped : sprButtonGray);
    SetLabel(buEquip, equipped ? "EQUIPPED" : "EQUIP");
}

void TrackDefense::Init(DefenseData* def) {
    if (!def) return;
    DEFENSE_DATA = def;
    // Has to come before bUNLOCKED() is read below, so that a defense unlocked by this check
    // already shows without its lock.
    def->CheckUnlockWithLevel();
    label_text::SetName(txtName, def->strName);
    SetSprite(imaIcon, def->sprIcon);
    const bool unlocked = def->bUNLOCKED();
    SetActive(imaLock, !unlocked);
    SetActive(buEquip, unlocked);
    // m_Data is tested before DATA() is called; a defense without it shows as not equipped.
    ShowEquipped(def->m_Data && def->DATA().bEquiped);
}

void TrackDefense::SetButton(engine::Button* button) {
    // Also protects the equip branch below, which uses DEFENSE_DATA without a further check.
    if (!Services().IsCheckRightInput() || !DEFENSE_DATA) return;
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    if (button == buThis) {
        Services().PlaySound("ui_wood_board");
        if (armory) armory->m_MainPanelDefense.ShowTrack(this);
    } else if (button == buEquip) {
        // Selects the row before looking at the equipped flag, so pressing the button of an
        // equipped defense still brings up its details.
        if (armory) armory->m_MainPanelDefense.ShowTrack(this);
        if (DEFENSE_DATA->DATA().bEquiped) {
            Services().PlaySound("ui_equiped");
            return;
        }
        DEFENSE_DATA->DATA().bEquiped = true;
        Services().PlaySound("ui_equiped");
        // Only the button changes when equipping, so this repaints just that and not the whole
        // row.
        ShowEquipped(true);
        if (armory) armory->m_mainEquitpedDefense.AddEquipedDefense(DEFENSE_DATA);
    }
}

// Spends gems to unlock the row's defense. The three outcomes are already unlocked, too few gems
// (or no record), and bought; each ends in Init, so the row matches the data whatever happened.
void TrackDefense::UnlockNow() {
    if (!DEFENSE_DATA) return;
    ThePlayerData* record = Services().Record();
    if (DEFENSE_DATA->bUNLOCKED()) {
        // The unlock button only shows for a locked defense; a second press (a key) must not charge twice.
        Services().PlaySound("ui_cannot");
    } else if (!record || record->iGem < DEFENSE_DATA->iPriteToUnlock) {
        Services().PlaySound("ui_click_next");
        ShowNote("no_gem");
    } else {
        // The test above guarantees that the balance cannot go below zero: 50 gems and a price of
        // 30 leave 20, and exactly 30 gems leave 0.
        record->iGem -= DEFENSE_DATA->iPriteToUnlock;
        // Posted after the subtraction, so a listener that reads the record gets the new balance.
        TheEventManager::PostEvent_OnUpdatedBoard();
        DEFENSE_DATA->bUNLOCKED(true);
        // Saved once the defense is unlocked, so the file never holds the gems paid without what they bought.
        Services().SaveRecord();
        if (MainCode_Weapon* armory = MainCode_Weapon::Instance()) armory->m_MainPanelDefense.ShowTrack(this);
        Services().PlaySound("ui_purchase");
    }
    Init(DEFENSE_DATA);
}

void TrackDefense::HandleAddToEquipedDefense(DefenseData* def) {
    // Each enabled row is subscribed to the same event, so a row has to ignore defenses other than
    // its own.
    if (!def || def != DEFENSE_DATA) return;
    def->DATA().bEquiped = true;
    Init(def);
}

void TrackDefense::HandleRemoveToEquipedDefense(DefenseData* def) {
    if (!def || def != DEFENSE_DATA) return;
    // The flag changes before Init, because Init picks the button's look from it.
    def->DATA().bEquiped = false;
    Init(def);
}
