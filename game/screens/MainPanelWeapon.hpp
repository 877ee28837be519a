// The armory's weapons tab: the list of guns (one TrackWeapon row per gun, in a scroll view) and the detail
// panel of the selected gun with its name, icon, ammunition, damage and fire-rate bars, level stars and the
// unlock, upgrade, buy-ammunition and NFT buttons. It also holds the account sync that runs when the tab is
// built: guns that only the online account unlocks follow the account's NFT weapons. Owned by MainCode_Weapon.
#pragma once

#include <string>
#include <vector>

#include "game/core/AccountKinds.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
struct Prefab;
}  // namespace engine

class GunData;
class TrackWeapon;

class MainPanelWeapon {
public:
    // One NFT weapon of the linked account, as the sync reads it.
    using NftWeapon = account_kinds::NftWeapon;

    engine::ScrollRect* m_ScrollRect = nullptr;
    const engine::Prefab* objPrefab = nullptr;  // the row template
    engine::GameObject* GROUP_CONTAIN = nullptr;
    std::vector<TrackWeapon*> LIST_TRACK;  // in catalogue order
    TrackWeapon* CURRENT_TRACK = nullptr;

    engine::Button* buUpgrade = nullptr;
    engine::Button* buBuyAmmo = nullptr;
    engine::Button* buUnlockNow = nullptr;
    engine::Button* buBuyNFT = nullptr;
    engine::Button* buUpgradeNFT = nullptr;

    engine::Text* txtUnlocked = nullptr;
    engine::Text* txtWeaponName = nullptr;
    engine::Text* txtAmmo = nullptr;
    engine::Text* txtPriceToUpgrade = nullptr;
    engine::Text* txtPriceToBuyAmmo = nullptr;
    engine::Text* txtPriceToUnlock = nullptr;

    engine::Image* imaWeaponIcon = nullptr;
    engine::Image* imaBarOfDamage = nullptr;
    engine::Image* imaBarOfDamage_NextLevel = nullptr;
    engine::Image* imaBarOfFireRate = nullptr;
    engine::Image* imaLevelOfWeapon = nullptr;

    // The numbers beside the bars and the ammunition caption; the panel reads without them.
    engine::Text* txtDamageValue = nullptr;
    engine::Text* txtFireRateValue = nullptr;
    engine::GameObject* objAmmo = nullptr;  // the ammunition group: hidden for the default gun

    // Rows are stacked from the top of GROUP_CONTAIN at this pitch (row height and gap), in canvas units.
    float fRowPitch = 132;

    void Init();
    void ShowTrack(TrackWeapon* row);
    void StateOfButtons(TrackWeapon* row);
    // Scrolls the list (if it may scroll) just enough that the row is in full view.
    void ScrollToShow(const TrackWeapon* row);
    void Upgrade();
    void BuyAmmo();
    void UnlockNow();
    void BuyNFT();
    void UpgradeNFT();

    // The account sync of the tab build: asks the game services for the linked account; with none (no stored
    // token), or when the request fails, every NFT-only gun is locked and taken off (getFailAccountInfo).
    void getAccountInfo();
    // The account's answer: on its first sync (no in-game items stored yet) the purchased items are posted,
    // then its NFT weapons are applied (ApplyNftWeapons).
    void getSuccessAccountInfo(const account_kinds::NftAccount& accountData);
    void getFailAccountInfo();
    // The account request of this visit is still out: the rows show the stored state until it ends. It always
    // ends, answered or failed, within the client's 15 s.
    bool IsAccountSyncPending() const { return _accountSyncPending; }
    // The account's NFT weapons applied to the rows: an owned gun (matched by name, ignoring case; of several
    // NFTs of one name the highest level, the first on a tie) is unlocked at the NFT's level with its
    // infinite-ammunition flag; an NFT-only gun the account does not own is locked, reset to level_1 and taken
    // off. Levels outside 1-7 are clamped into that range.
    void ApplyNftWeapons(const std::vector<NftWeapon>& weapons);

    // The gems a refill of `missing` shots costs when it is less than a whole pack: the pack's price per shot
    // times the shots, in single precision, rounded up to the next whole gem.
    static int PriceOfPartialRefill(const GunData& gun, int missing);

private:
    bool _accountSyncPending = false;
    int _accountSync = 0;  // which request of the game this visit's is
    // Locks an NFT-only gun the account does not (or no longer) own and takes it out of the slots and the
    // equipped list.
    void LockNftGun(TrackWeapon& row, bool resetLevelAndAmmo);
};
