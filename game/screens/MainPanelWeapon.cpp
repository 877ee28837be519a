/*
 * Builds the gun list, draws the detail panel of the selected row, sells upgrades and ammunition
 * for gems, and fits NFT-only guns to the linked account. Init makes the rows, starts the account
 * request and selects the first row. ShowTrack redraws the panel and ends in StateOfButtons, which
 * the purchase methods call again once the numbers have changed. Gun state lives in each GunData,
 * and purchases copy the new level or ammunition into the player record as well. The account
 * answer comes back through callbacks that look up the open armory and end in ApplyNftWeapons or
 * getFailAccountInfo.
 */
#include "game/screens/MainPanelWeapon.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/LabelText.hpp"
#include "game/screens/MainCode_Weapon.hpp"
#include "game/screens/TrackWeapon.hpp"

using namespace armory_look;
using LEVEL = TheEnumManager::ITEM_LEVEL;

namespace {

// A damage of 105 fills a quarter of the bar.
constexpr float kDamageScale = 420;   // the damage that fills the bar
// A gun with 0.1 s between shots fires 10 a second and fills an eighth of the bar.
constexpr float kFireRateScale = 80;  // shots per second that fill the bar

// Null when no armory is open, so callers test it first.
MainEquipedWeapon* Bar() {
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    return armory ? &armory->m_mainEquitpedWeapon : nullptr;
}

std::string Lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char outside ASCII can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

int MainPanelWeapon::PriceOfPartialRefill(const GunData& gun, int missing) {
    // Guards the division below and makes a full or overfull gun cost nothing.
    if (gun.iAmmoToBuy <= 0 || missing <= 0) return 0;
    const float perShot = static_cast<float>(gun.iPriceToBuyAmmo) / static_cast<float>(gun.iAmmoToBuy);
    // For a pack of 30 at 10 gems, 7 missing shots come to 2.33 and cost 3 gems.
    return static_cast<int>(std::ceil(perShot * static_cast<float>(missing)));
}

void MainPanelWeapon::Init() {
    TheWeaponManager* weapons = TheWeaponManager::Instance();
    if (weapons && objPrefab && GROUP_CONTAIN) {
        for (const auto& gun : weapons->LIST_WEAPON) {
            engine::GameObject* obj = engine::Instantiate(*objPrefab, {0, 0, 0}, 0, GROUP_CONTAIN);
            auto* row = obj ? obj->GetComponent<TrackWeapon>() : nullptr;
            // An instance without a TrackWeapon stays out of LIST_TRACK and takes no place in the
            // stack.
            if (!row) continue;
            // Named after their gun, so a tutorial step finds the row it points at ("TrackWeapon_fn_p90").
            obj->SetName("TrackWeapon_" + std::string(TheEnumManager::ToName(gun->ORIGINAL_DATA.eWeapon)));
            // Rows stack down from the top of the list, one pitch apart.
            obj->transform().SetLocalScale({1, 1, 1});
            // The list size before push_back is this row's index: at a pitch of 132 the third row
            // sits at -264. Adding the row first would push every row down by one.
            engine::RectOf(*obj).SetAnchoredPosition({0, -fRowPitch * static_cast<float>(LIST_TRACK.size())});
            LIST_TRACK.push_back(row);
            row->Init(gun.get());
            obj->SetActive(true);
        }
        engine::RectTransform& content = engine::RectOf(*GROUP_CONTAIN);
        // The content is made as tall as the stack so the view can scroll to the last row: 10 rows
        // at 132 give 1320.
        content.SetSizeDelta({content.sizeDelta().x, fRowPitch * static_cast<float>(LIST_TRACK.size())});
    }
    // Asked before the first row is shown, so an answer given within the call is already in the
    // gun data that ShowTrack reads.
    getAccountInfo();
    if (!LIST_TRACK.empty()) ShowTrack(LIST_TRACK.front());
    if (m_ScrollRect) {
        m_ScrollRect->SetVerticalNormalizedPosition(1);
        // While the armory's tutorial has not run, the list stays put so its steps find their rows.
        if (Services().IsTutorialUnfinished(GameServices::TUTORIAL::weapon)) m_ScrollRect->vertical = false;
    }
}

// Selects the row and redraws the panel from its gun. A null row or one without a gun changes
// nothing, so the last selection stays. For an unlocked gun StateOfButtons has the last word on
// labels, tints and prices, which is why it runs at the end.
void MainPanelWeapon::ShowTrack(TrackWeapon* row) {
    if (!row || !row->GUN_DATA) return;
    for (TrackWeapon* r : LIST_TRACK)
        SetColor(r->Background(), r == row ? kWhite : kGrey);
    CURRENT_TRACK = row;

    // Bound anew for each selection because three of the handlers capture the row itself;
    // otherwise they would go on acting on the gun shown before.
    Rebind(buUpgrade, [this] { Upgrade(); });
    Rebind(buBuyAmmo, [this] { BuyAmmo(); });
    Rebind(buUnlockNow, [row] { row->UnlockNow(); });
    Rebind(buBuyNFT, [row] { row->BuyNFT(); });
    Rebind(buUpgradeNFT, [row] { row->BuyNFT(); });

    GunData& gun = *row->GUN_DATA;
    const WeData& data = gun.DATA();
    label_text::Set(txtWeaponName, gun.strNAME);

    SetActive(objAmmo, !data.bIsDefaultGun);
    if (txtAmmo) {
        if (data.bIsDefaultGun) {
            txtAmmo->text.clear();
        } else if (data.bIsInfiniteAmmo) {
            txtAmmo->text = "\u221E";
            // One text object serves every gun, so the branch for counted ammunition has to put
            // style and size back after this one has enlarged them.
            txtAmmo->fontStyle = engine::FontFace::Bold;
            txtAmmo->fontSize = 122;
        } else {
            txtAmmo->text = std::to_string(data.iCurrentAmmo);
            txtAmmo->fontStyle = engine::FontFace::Regular;
            txtAmmo->fontSize = 62;
        }
    }

    if (!gun.bUNLOCKED()) {
        SetActive(buUnlockNow, true);
        for (engine::Button* b : {buUpgrade, buBuyAmmo, buBuyNFT, buUpgradeNFT})
            SetActive(b, false);
        // A locked gun offers either the unlock button or the NFT button, not both; the other
        // buttons stay hidden.
        if (gun.bIsOnlyNftUnlock) {
            SetActive(buBuyNFT, true);
            SetActive(buUnlockNow, false);
            label_text::Set(txtUnlocked, "UNLOCKS ONLY WITH NFTs");
        } else if (gun.bIsOnlyCoinUnlock) {
            label_text::Set(txtUnlocked, "UNLOCKS ONLY WITH GEMS");
        } else {
            label_text::Set(txtUnlocked, "UNLOCKS ON LEVEL " + std::to_string(gun.iLevelToUnlock));
        }
        SetSprite(imaWeaponIcon, gun.sprIcon_gray);
    } else {
        SetActive(buUnlockNow, false);
        SetActive(buBuyNFT, false);
        SetActive(buBuyAmmo, true);
        label_text::Set(txtUnlocked, "STATE: UNLOCKED");
        SetSprite(imaWeaponIcon, gun.sprIcon);
        // An NFT-only gun shows the NFT button in place of the gem upgrade.
        SetActive(buUpgradeNFT, gun.bIsOnlyNftUnlock);
        SetActive(buUpgrade, !gun.bIsOnlyNftUnlock);
    }

    const LEVEL level = data.eLevel;
    const bool top = level == LEVEL::level_7;
    const int damage = gun.GetDamage(level);
    // The next level is the enum value after this one, so level_7 must be kept out of the cast. At
    // the top next is 0, which empties the second bar.
    const int next = top ? 0 : gun.GetDamage(static_cast<LEVEL>(static_cast<int>(level) + 1));
    if (imaBarOfDamage) imaBarOfDamage->fillAmount = static_cast<float>(damage) / kDamageScale;
    if (imaBarOfDamage_NextLevel) imaBarOfDamage_NextLevel->fillAmount = static_cast<float>(next) / kDamageScale;
    // A time of zero or less counts as no fire rate instead of dividing by zero. 0.15 s gives
    // 6.67, written as "6.7 / s".
    const float shotsPerSecond = gun.fTimeloadOrBullet > 0 ? 1.0f / gun.fTimeloadOrBullet : 0.0f;
    if (imaBarOfFireRate) imaBarOfFireRate->fillAmount = shotsPerSecond / kFireRateScale;
    if (MainCode_Weapon* armory = MainCode_Weapon::Instance())
        SetSprite(imaLevelOfWeapon, armory->LevelStars(static_cast<int>(level)));
    // With 120 damage now and 135 at the next level this reads "120  +15"; without a gain the
    // plain number stands alone.
    label_text::Set(txtDamageValue, top || next <= damage
                                        ? std::to_string(damage)
                                        : std::to_string(damage) + "  +" + std::to_string(next - damage));
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f / s", static_cast<double>(shotsPerSecond));
    label_text::Set(txtFireRateValue, rate);

    label_text::Set(txtPriceToUpgrade, std::to_string(gun.GetPriceToUpgrade(level)));
    label_text::Set(txtPriceToBuyAmmo, std::to_string(gun.iPriceToBuyAmmo));
    label_text::Set(txtPriceToUnlock, std::to_string(gun.iPriceToUnlock));
    StateOfButtons(row);
}

void MainPanelWeapon::ScrollToShow(const TrackWeapon* row) {
    // The search comes before any use of row: a null or foreign pointer is not found among the
    // rows Init made, and the method returns.
    const auto it = std::find(LIST_TRACK.begin(), LIST_TRACK.end(), row);
    if (!m_ScrollRect || !m_ScrollRect->content || it == LIST_TRACK.end()) return;
    engine::RectTransform& view =
        m_ScrollRect->viewport ? *m_ScrollRect->viewport : engine::RectOf(m_ScrollRect->gameObject());
    // The content hangs from the top of the view: its anchored height is how far the list is scrolled down.
    const float scrolled = m_ScrollRect->content->anchoredPosition().y;
    const float top = fRowPitch * static_cast<float>(it - LIST_TRACK.begin());
    const float bottom = top + engine::RectOf(row->gameObject()).rect().height;
    const float height = view.rect().height;
    // With a view 500 high at the top of the list, the row at index 5 (pitch 132, height 120)
    // spans 660 to 780, so the list moves by 280. A row already in full view moves nothing.
    if (top < scrolled)
        m_ScrollRect->ScrollBy({0, top - scrolled});
    else if (bottom > scrolled + height)
        m_ScrollRect->ScrollBy({0, bottom - scrolled - height});
}

void MainPanelWeapon::StateOfButtons(TrackWeapon* row) {
    // A locked gun keeps what ShowTrack set for it.
    if (!row || !row->GUN_DATA || !row->GUN_DATA->bUNLOCKED()) return;
    const GunData& gun = *row->GUN_DATA;
    const WeData& data = gun.DATA();
    const bool top = data.eLevel == LEVEL::level_7;
    SetLabel(buUpgrade, top ? "MAX LEVEL" : "UPGRADE");
    SetTint(buUpgrade, top ? kGrey : kWhite);
    ShowPrice(txtPriceToUpgrade, !top);

    // A stock above the cap counts as full too.
    const bool canBuy = data.iCurrentAmmo < gun.iMaxAmmo && !data.bIsInfiniteAmmo;
    SetLabel(buBuyAmmo, canBuy ? "BUY AMMO" : "MAX");
    SetTint(buBuyAmmo, canBuy ? kWhite : kGrey);
    ShowPrice(txtPriceToBuyAmmo, canBuy);

    if (gun.bIsOnlyNftUnlock) {
        SetLabel(buUpgradeNFT, top ? "MAX LEVEL" : "UPGRADE NFT");
        SetTint(buUpgradeNFT, top ? kGrey : kWhite);
    }
}

void MainPanelWeapon::Upgrade() {
    if (!Services().IsCheckRightInput()) return;
    TrackWeapon* row = CURRENT_TRACK;
    if (!row || !row->GUN_DATA) return;
    GunData& gun = *row->GUN_DATA;
    WeData& data = gun.DATA();
    if (!gun.bUNLOCKED() || data.eLevel == LEVEL::level_7) {
        Services().PlaySound("ui_cannot");
        return;
    }
    // The price belongs to the level being left, so it is read before the level is raised.
    const int price = gun.GetPriceToUpgrade(data.eLevel);
    ThePlayerData* record = Services().Record();
    // Without a player record the purchase ends like a lack of gems.
    if (!record || record->iGem < price) {
        Services().PlaySound("ui_click_next");
        ShowNote("no_gem");
        return;
    }
    record->iGem -= price;
    // Posted after the gems are taken, so a listener that reads the total finds the new one.
    TheEventManager::PostEvent_OnUpdatedBoard();
    data.eLevel = static_cast<LEVEL>(static_cast<int>(data.eLevel) + 1);
    // The record's entry, found by weapon, gets the same level so that the gun and the record
    // agree.
    if (WeData* entry = record->GetWeapon(data.eWeapon)) entry->eLevel = data.eLevel;
    // The whole panel is redrawn because damage, bars, stars and the next price all depend on the
    // level.
    ShowTrack(row);
    Services().PlaySound("ui_upgrade");
    StateOfButtons(row);
}

void MainPanelWeapon::BuyAmmo() {
    if (!Services().IsCheckRightInput()) return;
    TrackWeapon* row = CURRENT_TRACK;
    if (!row || !row->GUN_DATA) return;
    GunData& gun = *row->GUN_DATA;
    WeData& data = gun.DATA();
    const int missing = gun.iMaxAmmo - data.iCurrentAmmo;
    if (!gun.bUNLOCKED() || missing == 0 || data.bIsDefaultGun || data.bIsInfiniteAmmo) {
        Services().PlaySound("ui_cannot");
        return;
    }
    ThePlayerData* record = Services().Record();
    const int gems = record ? record->iGem : 0;
    // A refill short of a whole pack costs its share of the pack; more than the cap (missing < 0) buys nothing.
    const bool partial = missing < gun.iAmmoToBuy;
    if (!partial || missing > 0) {
        const int price = partial ? PriceOfPartialRefill(gun, missing) : gun.iPriceToBuyAmmo;
        // With a cap of 120 and packs of 30, a stock of 100 buys the 20 missing shots at the
        // partial price and a stock of 90 buys one whole pack. Neither goes past the cap.
        const int shots = partial ? missing : gun.iAmmoToBuy;
        // The record is tested as well as the gems: without one the gems count as 0, which would
        // still cover a price of 0.
        if (record && gems >= price) {
            record->iGem -= price;
            TheEventManager::PostEvent_OnUpdatedBoard();
            data.iCurrentAmmo += shots;
            label_text::Set(txtAmmo, std::to_string(data.iCurrentAmmo));
            Services().PlaySound("ui_purchase");
        } else {
            Services().PlaySound("ui_click_next");
            ShowNote("no_gem");
        }
    }
    // Runs after the stock has changed, so the gun's slot, if it has one, shows the new count.
    if (MainEquipedWeapon* bar = Bar())
        if (MainEquipedWeapon::SubWeapon* slot = bar->GetSubWeapon(&gun)) slot->ShowAmmo();
    if (record)
        if (WeData* entry = record->GetWeapon(data.eWeapon)) entry->iCurrentAmmo = data.iCurrentAmmo;
    StateOfButtons(row);
}

// This and the two NFT methods act on the row selected at the time of the call and do nothing
// before a selection. Both NFT methods lead to the same row action.
void MainPanelWeapon::UnlockNow() {
    if (CURRENT_TRACK) CURRENT_TRACK->UnlockNow();
}

void MainPanelWeapon::BuyNFT() {
    if (CURRENT_TRACK) CURRENT_TRACK->BuyNFT();
}

void MainPanelWeapon::UpgradeNFT() {
    if (CURRENT_TRACK) CURRENT_TRACK->BuyNFT();
}

// ---- the account sync ---------------------------------------------------------------------------------------

void MainPanelWeapon::getAccountInfo() {
    // The answer may come on a later frame, when this armory is gone: it goes to the armory open then, if any.
    // Only this visit's own answer ends this visit's wait.
    static int s_requests = 0;
    // If visit 1 sends request 1 and visit 2 sends request 2, answer 1 arriving during visit 2 is
    // still applied there, but 1 is not the panel's _accountSync, so the wait lasts until answer
    // 2.
    const int sync = ++s_requests;
    _accountSync = sync;
    // Set before the request goes out: were it set afterwards, an answer given within the call
    // would be overwritten and the wait would not end.
    _accountSyncPending = true;
    // Captures the number and not this, since the panel that asked may be gone when the answer
    // comes.
    auto panel = [sync]() -> MainPanelWeapon* {
        MainCode_Weapon* armory = MainCode_Weapon::Instance();
        if (!armory) return nullptr;
        MainPanelWeapon& p = armory->m_MainPanelWeapon;
        if (p._accountSync == sync) p._accountSyncPending = false;
        return &p;
    };
    Services().getAccountInfo(
        [panel](const account_kinds::NftAccount& account) {
            if (MainPanelWeapon* p = panel()) p->getSuccessAccountInfo(account);
        },
        [panel] {
            if (MainPanelWeapon* p = panel()) p->getFailAccountInfo();
        });
}

void MainPanelWeapon::getSuccessAccountInfo(const account_kinds::NftAccount& accountData) {
    engine::Log("Armory").debug("getSuccessAccountInfo");
    // Posting does not change what is applied next: the weapons come from the answer already in
    // hand.
    if (!accountData.hasInGameItems) {
        engine::Log("Armory").info("First time connecting account");
        Services().PostPurchasedInGameItemsAsync();
    }
    ApplyNftWeapons(accountData.weapons);
}

// Needs a row with GUN_DATA, which both callers test. With resetLevelAndAmmo the gun falls back to
// level_1 and loses infinite ammunition; without it both stay as they were.
void MainPanelWeapon::LockNftGun(TrackWeapon& row, bool resetLevelAndAmmo) {
    GunData& gun = *row.GUN_DATA;
    MainEquipedWeapon* bar = Bar();
    // Without an account the slot is emptied first; a sync that no longer finds the NFT empties it last.
    if (!resetLevelAndAmmo && bar)
        if (MainEquipedWeapon::SubWeapon* slot = bar->GetSubWeapon(&gun)) slot->Remove();
    if (resetLevelAndAmmo) {
        gun.DATA().eLevel = LEVEL::level_1;
        gun.DATA().bIsInfiniteAmmo = false;
    }
    gun.bUNLOCKED(false);
    gun.DATA().bEquiped = false;
    engine::Log("Armory").debug("Locking weapon:{}", gun.strNAME);
    TheEventManager::Weapon_OnRemoveFromEquipedWeaponList(&gun);
    // The row is set up again only after the unlocked and equipped flags are cleared, so it starts
    // from the locked state.
    row.Init(&gun);
    if (resetLevelAndAmmo && bar)
        if (MainEquipedWeapon::SubWeapon* slot = bar->GetSubWeapon(&gun)) slot->Remove();
}

void MainPanelWeapon::getFailAccountInfo() {
    engine::Log("Armory").debug("failed acc info");
    for (TrackWeapon* row : LIST_TRACK)
        if (row->GUN_DATA && row->GUN_DATA->bIsOnlyNftUnlock) LockNftGun(*row, false);
}

// Reduces the list to one NFT per name, applies those to the matching rows, then locks the
// NFT-only rows left over. An empty list matches nothing and so locks every NFT-only gun.
void MainPanelWeapon::ApplyNftWeapons(const std::vector<NftWeapon>& weapons) {
    // The best NFT of each name, in the order the names first appear.
    std::vector<NftWeapon> best;
    for (const NftWeapon& nft : weapons) {
        // Levels 3, 5 and 5 under one name keep the first 5. Raw levels are compared, before
        // ItemLevelOfNft: a 9 replaces an 8 and brings its own infinite-ammunition flag.
        auto it = std::find_if(best.begin(), best.end(), [&](const NftWeapon& b) { return b.name == nft.name; });
        if (it == best.end())
            best.push_back(nft);
        else if (nft.level > it->level)
            *it = nft;
    }
    std::set<size_t> matched;
    for (const NftWeapon& nft : best) {
        engine::Log("Armory").debug("Setting up item:{}", nft.name);
        const std::string name = Lower(nft.name);
        auto it = std::find_if(LIST_TRACK.begin(), LIST_TRACK.end(), [&](const TrackWeapon* r) {
            return r->GUN_DATA && Lower(r->GUN_DATA->strNAME) == name;
        });
        // An NFT whose name fits no row is passed over and leaves the other rows untouched.
        if (it == LIST_TRACK.end()) continue;
        const auto index = static_cast<size_t>(it - LIST_TRACK.begin());
        // Row indices are kept so that the last loop can tell which guns the account owns.
        matched.insert(index);
        GunData& gun = *(*it)->GUN_DATA;
        engine::Log("Armory").debug("Found match:{} at index:{}", gun.strNAME, index);
        // Applies to whichever gun bears the name, NFT-only or not.
        gun.bUNLOCKED(true);
        gun.DATA().bIsInfiniteAmmo = nft.infiniteAmmo;
        gun.DATA().eLevel = account_kinds::ItemLevelOfNft(nft.level);
        (*it)->Init(&gun);
        if (MainEquipedWeapon* bar = Bar())
            if (MainEquipedWeapon::SubWeapon* slot = bar->GetSubWeapon(&gun)) slot->Init(&gun);
    }
    for (size_t i = 0; i < LIST_TRACK.size(); ++i) {
        TrackWeapon* row = LIST_TRACK[i];
        if (!matched.count(i) && row->GUN_DATA && row->GUN_DATA->bIsOnlyNftUnlock) LockNftGun(*row, true);
    }
}
