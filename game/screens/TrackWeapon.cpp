/*
 * Binds one armory row to a gun and keeps its picture, labels and equip button in step with the
 * gun's data. Init is the full repaint and runs after unlock attempts and equip events. Equipping
 * goes through the armory's equipped-weapon panel; the event handlers here then set the gun's flag
 * and update the weapon manager's equipped list. Rows listen only while enabled, and guns marked
 * bIsOnlyNftUnlock take their own route past the gem purchase.
 */
#include "game/screens/TrackWeapon.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/LabelText.hpp"
#include "game/screens/MainCode_Weapon.hpp"

using namespace armory_look;

namespace {
// Points into the armory instance, so the result is fetched anew for each use and not stored. Null
// when there is no armory.
MainPanelWeapon* Panel() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    return armory ? &armory->m_MainPanelWeapon : nullptr;
}
}  // namespace

void TrackWeapon::Awake() {
    for (engine::Button* b : {buThis, buEquip})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void TrackWeapon::OnEnable() {
    TheEventManager::OnAddToEquipedWeaponList.Subscribe(this, &TrackWeapon::HandleAddToEquipedWeaponList);
    TheEventManager::OnRemoveFromEquipedWeaponList.Subscribe(this, &TrackWeapon::HandleRemoveFromListEquipedList);
}

void TrackWeapon::OnDisable() {
    TheEventManager::OnAddToEquipedWeaponList.Unsubscribe(this, &TrackWeapon::HandleAddToEquipedWeaponList);
    TheEventManager::OnRemoveFromEquipedWeaponList.Unsubscribe(this, &TrackWeapon::HandleRemoveFromListEquipedList);
}

engine::Image* TrackWeapon::Background() const {
    return ImageOf(buThis);
}

bool TrackWeapon::IsSelectable() const {
    // A row without a gun counts as selectable; SetButton has already turned that case away before
    // asking.
    if (!GUN_DATA || !GUN_DATA->bIsOnlyNftUnlock) return true;
    return Services().isNetLive() && Services().isNFTLive();
}

void TrackWeapon::Init(GunData* gun) {
    if (!gun) return;
    GUN_DATA = gun;
    // Runs before bUNLOCKED() is read, so a gun unlocked by this check is drawn unlocked in the
    // same pass.
    gun->CheckUnlockWithLevel();
    label_text::SetName(txtName, gun->strNAME);
    // Resets the button to its unequipped look first; the last block of Init overrides it for an
    // equipped gun. Without the reset, a gun just taken off would keep saying "EQUIPPED".
    SetSprite(ImageOf(buEquip), sprButtonGray);
    SetLabel(buEquip, "EQUIP");

    const bool unlocked = gun->bUNLOCKED();
    bool disconnected = false, soon = false;
    if (!unlocked && gun->bIsOnlyNftUnlock) {
        disconnected = !Services().isNetLive();
        // At most one of the two labels shows. With the net down, disconnected is true and soon
        // stays false whatever isNFTLive() says; with the net up and the market off, only soon is
        // true.
        soon = !disconnected && !Services().isNFTLive();
    }
    // The lock gives way to either label, so it is drawn only for a locked gun that has no label.
    // It is hidden by its colour and its object stays active.
    SetColor(imaLock, unlocked || disconnected || soon ? kClear : kWhite);
    SetSprite(imaIcon, unlocked ? gun->sprIcon : gun->sprIcon_gray);
    SetActive(buEquip, unlocked);
    if (txtDisconnected) txtDisconnected->gameObject().SetActive(disconnected);
    if (txtSoon) txtSoon->gameObject().SetActive(soon);

    if (gun->m_data && gun->DATA().bEquiped) {
        SetSprite(ImageOf(buEquip), sprButtonEquiped);
        SetLabel(buEquip, "EQUIPPED");
    }
}

void TrackWeapon::SetButton(engine::Button* button) {
    if (!Services().IsCheckRightInput() || !GUN_DATA) return;
    MainPanelWeapon* panel = Panel();
    if (button == buThis) {
        if (!IsSelectable()) return;
        Services().PlaySound("ui_wood_board");
        if (panel) panel->ShowTrack(this);
    } else if (button == buEquip) {
        if (panel) panel->ShowTrack(this);
        const bool equipped = GUN_DATA->DATA().bEquiped;
        Services().PlaySound("ui_cannot");
        MainCode_Weapon* armory = MainCode_Weapon::Instance();
        // The row is not repainted here; HandleAddToEquipedWeaponList does that when the event for
        // this gun arrives.
        if (!equipped && armory) armory->m_mainEquitpedWeapon.AddEquipedWeapon(GUN_DATA);
    }
}

void TrackWeapon::UnlockNow() {
    if (!GUN_DATA) return;
    ThePlayerData* record = Services().Record();
    // Tested before the price, so gems can never buy a gun of this kind.
    if (GUN_DATA->bIsOnlyNftUnlock) {
        Services().PlaySound("ui_click_next");
        ShowNote("buy_nft");
    } else if (GUN_DATA->bUNLOCKED()) {
        // The unlock button only shows for a locked gun; a second press (a key) must not charge twice.
        Services().PlaySound("ui_cannot");
    } else if (!record || record->iGem < GUN_DATA->iPriceToUnlock) {
        Services().PlaySound("ui_click_next");
        ShowNote("no_gem");
    } else {
        // Reached only when the balance covers the price: 100 gems and a price of 80 leave 20. The
        // board event follows the subtraction, so listeners can read the new balance.
        record->iGem -= GUN_DATA->iPriceToUnlock;
        TheEventManager::PostEvent_OnUpdatedBoard();
        GUN_DATA->bUNLOCKED(true);
        // Saved once the gun is unlocked, so a file read at any moment holds the gems paid together with the gun
        // they bought.
        Services().SaveRecord();
        Services().PlaySound("ui_purchase");
    }
    // Runs after every outcome, refused ones included, so that both the row and the detail panel
    // reflect the gun as it now is.
    Init(GUN_DATA);
    if (MainPanelWeapon* panel = Panel()) panel->ShowTrack(this);
}

// Takes no gems. For an NFT-only gun it shows the "buy_nft" note unless the gun is at level_7,
// then refreshes the row and the panel.
void TrackWeapon::BuyNFT() {
    if (!GUN_DATA) return;
    if (GUN_DATA->bIsOnlyNftUnlock) {
        Services().PlaySound("ui_click_next");
        if (GUN_DATA->DATA().eLevel != TheEnumManager::ITEM_LEVEL::level_7) ShowNote("buy_nft");
    }
    Init(GUN_DATA);
    if (MainPanelWeapon* panel = Panel()) panel->ShowTrack(this);
}

void TrackWeapon::HandleAddToEquipedWeaponList(GunData* gun) {
    if (!gun || gun != GUN_DATA) return;
    gun->DATA().bEquiped = true;
    if (TheWeaponManager* weapons = TheWeaponManager::Instance()) {
        auto& list = weapons->LIST_EQUIPED_WEAPON;
        // Keeps the list free of duplicates, so a repeated event for a gun already listed changes
        // nothing.
        if (std::find(list.begin(), list.end(), gun) == list.end()) list.push_back(gun);
    }
    Init(gun);
}

void TrackWeapon::HandleRemoveFromListEquipedList(GunData* gun) {
    if (!gun || gun != GUN_DATA) return;
    if (TheWeaponManager* weapons = TheWeaponManager::Instance()) {
        auto& list = weapons->LIST_EQUIPED_WEAPON;
        // Removes every entry of this gun and does nothing when it is not listed, so a repeated
        // event is harmless. The other guns keep their order.
        list.erase(std::remove(list.begin(), list.end(), gun), list.end());
    }
    gun->DATA().bEquiped = false;
    Init(gun);
}
