// The armory's weapons tab through its buttons: unlocking with gems (and what the save file holds right after),
// upgrading to the top level, buying ammunition (the partial refill's price), equipping and taking guns off, the
// labels of NFT-only guns while the account is offline, and applying an account's NFT weapons to the rows.
#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GunData.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/ArmoryWorld.hpp"

namespace {

using armory_test::E;
using LEVEL = E::ITEM_LEVEL;
using W = E::WEAPON;

class ArmoryWeapons : public armory_test::ArmoryWorld {
protected:
    MainPanelWeapon& panel() { return armory->m_MainPanelWeapon; }
    std::vector<GunData*> Equipped() const { return weapons->LIST_EQUIPED_WEAPON; }
    // Picks a gun's row the way a player does, and forgets the sounds of the pick.
    void Pick(W w) {
        TapRow(Row(w), &TrackWeapon::buThis);
        services.sounds.clear();
        services.calls.clear();
    }
};

struct UnlockCase {
    const char* name;
    W gun;
    int gems;
    bool unlocks;
    const char* note;  // "" for none
    const char* sound;
};

class ArmoryUnlock : public ArmoryWeapons, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(ArmoryUnlock, PaysUnlocksAndSavesBothAtOnce) {
    const UnlockCase& c = GetParam();
    Open([&](ThePlayerData& r) { r.iGem = c.gems; });
    services.netLive = services.nftLive = true;  // so the NFT-only row can be picked
    Pick(c.gun);
    engine::Button* unlock = c.gun == W::bazoka ? panel().buBuyNFT : panel().buUnlockNow;
    ASSERT_TRUE(armory_look::IsShown(unlock));
    Tap(unlock);

    const int price = c.unlocks ? Gun(c.gun)->iPriceToUnlock : 0;
    EXPECT_EQ(Gun(c.gun)->bUNLOCKED(), c.unlocks);
    EXPECT_EQ(record().iGem, c.gems - price);
    EXPECT_EQ(services.notes, *c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
    EXPECT_EQ(Count(c.sound), 1);
    if (!c.unlocks) return;
    // Read at once, as after a crash right here: the gems paid and the gun they bought, together.
    const ThePlayerData disk = OnDisk();
    EXPECT_EQ(disk.iGem, c.gems - price);
    ASSERT_NE(disk.GetWeapon(c.gun), nullptr);
    EXPECT_TRUE(disk.GetWeapon(c.gun)->bUnlocked);
    EXPECT_EQ(services.rewards, std::vector<E::REWARD>{E::REWARD::unlock_gun_shotgun});
    EXPECT_FALSE(armory_look::IsShown(panel().buUnlockNow));
    EXPECT_TRUE(armory_look::IsShown(Row(c.gun)->buEquip));
    EXPECT_EQ(panel().txtUnlocked->text, "STATE: UNLOCKED");
}

INSTANTIATE_TEST_SUITE_P(Cases, ArmoryUnlock,
                         ::testing::Values(UnlockCase{"enough_gems", W::shotgun, 650, true, "", "ui_purchase"},
                                           UnlockCase{"one_gem_short", W::shotgun, 599, false, "no_gem",
                                                      "ui_click_next"},
                                           UnlockCase{"nft_only", W::bazoka, 5000, false, "buy_nft", "ui_click_next"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmoryWeapons, UpgradingToTheTopLevelTurnsTheButtonToMaxLevel) {
    Open([this](ThePlayerData& r) {
        r.iGem = 5000;
        Gun(W::colt_python)->DATA().eLevel = LEVEL::level_6;
    });
    GunData& colt = *Gun(W::colt_python);
    const int price = colt.GetPriceToUpgrade(LEVEL::level_6);
    EXPECT_EQ(armory_look::LabelText(panel().buUpgrade), "UPGRADE");
    EXPECT_GT(panel().imaBarOfDamage_NextLevel->fillAmount, 0);

    Tap(panel().buUpgrade);
    EXPECT_EQ(colt.DATA().eLevel, LEVEL::level_7);
    EXPECT_EQ(record().GetWeapon(W::colt_python)->eLevel, LEVEL::level_7);
    EXPECT_EQ(record().iGem, 5000 - price);
    EXPECT_EQ(armory_look::LabelText(panel().buUpgrade), "MAX LEVEL");
    EXPECT_EQ(armory_look::ImageOf(panel().buUpgrade)->color, armory_look::kGrey);
    EXPECT_EQ(panel().imaBarOfDamage_NextLevel->fillAmount, 0);
    EXPECT_EQ(panel().imaLevelOfWeapon->sprite->name, "sprites/ui/item_level_7");
    EXPECT_EQ(Count("ui_upgrade"), 1);

    // At the top a press only says no.
    services.sounds.clear();
    Tap(panel().buUpgrade);
    EXPECT_EQ(record().iGem, 5000 - price);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_cannot"});
}

TEST_F(ArmoryWeapons, AnUpgradeWithoutTheGemsChangesNothing) {
    Open([](ThePlayerData& r) { r.iGem = 119; });  // the first upgrade costs 120
    Tap(panel().buUpgrade);
    EXPECT_EQ(Gun(W::colt_python)->DATA().eLevel, LEVEL::level_1);
    EXPECT_EQ(record().iGem, 119);
    EXPECT_EQ(services.notes, std::vector<std::string>{"no_gem"});
}

TEST(ArmoryRefillPrice, APartialRefillCostsItsShareRoundedUp) {
    struct Case {
        int packPrice, pack, missing, price;
    };
    // Single precision: 100 / 30 is 3.3333333, times 10 is 33.333332, which rounds up to 34.
    for (const Case c : {Case{100, 30, 10, 34}, Case{90, 30, 10, 30}, Case{100, 30, 29, 97}, Case{60, 40, 1, 2},
                         Case{120, 10, 9, 108}}) {
        GunData gun;
        gun.iPriceToBuyAmmo = c.packPrice;
        gun.iAmmoToBuy = c.pack;
        EXPECT_EQ(MainPanelWeapon::PriceOfPartialRefill(gun, c.missing), c.price)
            << c.packPrice << " gems for " << c.pack << ", " << c.missing << " missing";
    }
}

TEST_F(ArmoryWeapons, BuyingAmmunitionFillsUpToTheCapAndShowsItInTheSlot) {
    Open([this](ThePlayerData& r) {
        r.iGem = 1000;
        Equip(W::shotgun);
        GunData& g = *Gun(W::shotgun);
        g.iPriceToBuyAmmo = 100, g.iAmmoToBuy = 30, g.iMaxAmmo = 120;
        g.DATA().iCurrentAmmo = 80;
    });
    Pick(W::shotgun);
    WeData& shotgun = Gun(W::shotgun)->DATA();
    auto* slot = armory->m_mainEquitpedWeapon.GetSubWeapon(Gun(W::shotgun));
    ASSERT_NE(slot, nullptr);

    Tap(panel().buBuyAmmo);  // 40 missing: a whole pack
    EXPECT_EQ(shotgun.iCurrentAmmo, 110);
    EXPECT_EQ(record().iGem, 900);
    Tap(panel().buBuyAmmo);  // 10 missing: 34 gems
    EXPECT_EQ(shotgun.iCurrentAmmo, 120);
    EXPECT_EQ(record().iGem, 866);
    EXPECT_EQ(panel().txtAmmo->text, "120");
    EXPECT_EQ(slot->txtAmmo->text, "120");
    EXPECT_EQ(armory_look::LabelText(panel().buBuyAmmo), "MAX");
    EXPECT_EQ(Count("ui_purchase"), 2);

    services.sounds.clear();
    Tap(panel().buBuyAmmo);  // full
    EXPECT_EQ(record().iGem, 866);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_cannot"});
}

TEST_F(ArmoryWeapons, TheDefaultGunAndInfiniteAmmunitionBuyNothing) {
    Open([this](ThePlayerData&) {
        Equip(W::shotgun);
        Gun(W::shotgun)->DATA().bIsInfiniteAmmo = true;
    });
    for (W w : {W::colt_python, W::shotgun}) {
        Pick(w);
        Tap(panel().buBuyAmmo);
        EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_cannot"});
        EXPECT_EQ(armory_look::LabelText(panel().buBuyAmmo), "MAX");
    }
    EXPECT_EQ(record().iGem, 200);
    EXPECT_EQ(panel().txtAmmo->text, "\u221E");
    EXPECT_EQ(panel().txtAmmo->fontSize, 122);
    EXPECT_EQ(armory->m_mainEquitpedWeapon.GetSubWeapon(Gun(W::shotgun))->txtAmmo->text, "\u221E");
}

TEST_F(ArmoryWeapons, EquipAndTakeOff) {
    Open([this](ThePlayerData&) {
        for (W w : {W::shotgun, W::fn_p90, W::ak47, W::m16, W::m134})
            Gun(w)->DATA().bUnlocked = true;
    });
    const auto& slots = armory->m_mainEquitpedWeapon.LIST_BUTTON_WEAPON_EQUITPED;
    // The default gun's slot: no close mark, no count, and a tap leaves it there.
    ASSERT_EQ(slots[0]->_gundata, Gun(W::colt_python));
    EXPECT_EQ(slots[0]->Close()->color, armory_look::kClear);
    EXPECT_EQ(slots[0]->txtAmmo->text, "");
    Tap(slots[0]->_button);
    EXPECT_EQ(slots[0]->_gundata, Gun(W::colt_python));
    EXPECT_EQ(Equipped(), std::vector<GunData*>{Gun(W::colt_python)});

    // Equipping plays "cannot" and then "equipped"; a gun already in a slot only "cannot".
    Pick(W::shotgun);
    Tap(Row(W::shotgun)->buEquip);
    EXPECT_EQ(services.sounds, (std::vector<std::string>{"ui_cannot", "ui_equiped"}));
    EXPECT_EQ(slots[1]->_gundata, Gun(W::shotgun));
    EXPECT_TRUE(Gun(W::shotgun)->DATA().bEquiped);
    EXPECT_EQ(slots[1]->Close()->color, armory_look::kWhite);
    EXPECT_EQ(slots[1]->txtAmmo->text, "40");
    EXPECT_EQ(armory_look::LabelText(Row(W::shotgun)->buEquip), "EQUIPPED");
    services.sounds.clear();
    Tap(Row(W::shotgun)->buEquip);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_cannot"});

    // Five slots: the sixth gun stays out.
    for (W w : {W::fn_p90, W::ak47, W::m16, W::m134})
        TapRow(Row(w), &TrackWeapon::buEquip);
    EXPECT_TRUE(armory->m_mainEquitpedWeapon.IsFull());
    EXPECT_FALSE(Gun(W::m134)->DATA().bEquiped);
    EXPECT_EQ(armory->m_mainEquitpedWeapon.GetSubWeapon(Gun(W::m134)), nullptr);
    EXPECT_EQ(Equipped(),
              (std::vector<GunData*>{Gun(W::colt_python), Gun(W::shotgun), Gun(W::fn_p90), Gun(W::ak47), Gun(W::m16)}));

    // A tap on a slot takes its gun off; the list keeps the others in the order they were equipped.
    services.sounds.clear();
    Tap(slots[2]->_button);
    EXPECT_EQ(slots[2]->_gundata, nullptr);
    EXPECT_EQ(slots[2]->Icon()->color, armory_look::kClear);
    EXPECT_FALSE(Gun(W::fn_p90)->DATA().bEquiped);
    EXPECT_EQ(armory_look::LabelText(Row(W::fn_p90)->buEquip), "EQUIP");
    EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_cannot"});
    TapRow(Row(W::m134), &TrackWeapon::buEquip);  // into the slot just freed
    EXPECT_EQ(slots[2]->_gundata, Gun(W::m134));
    EXPECT_EQ(Equipped(),
              (std::vector<GunData*>{Gun(W::colt_python), Gun(W::shotgun), Gun(W::ak47), Gun(W::m16), Gun(W::m134)}));
}

struct OfflineCase {
    const char* name;
    bool netLive, nftLive;
    bool disconnected, soon, lock, selectable;
};

class ArmoryNftLabels : public ArmoryWeapons, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(ArmoryNftLabels, ShowWhyTheGunCannotBeHad) {
    const OfflineCase& c = GetParam();
    services.netLive = c.netLive;
    services.nftLive = c.nftLive;
    Open();
    TrackWeapon* row = Row(W::stun_gun);
    EXPECT_EQ(row->txtDisconnected->gameObject().activeSelf(), c.disconnected);
    EXPECT_EQ(row->txtSoon->gameObject().activeSelf(), c.soon);
    EXPECT_EQ(row->imaLock->color, c.lock ? armory_look::kWhite : armory_look::kClear);
    EXPECT_FALSE(armory_look::IsShown(row->buEquip));
    TapRow(row, &TrackWeapon::buThis);
    EXPECT_EQ(panel().CURRENT_TRACK == row, c.selectable);
    EXPECT_EQ(Count("ui_wood_board"), c.selectable ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(AccountStates, ArmoryNftLabels,
                         ::testing::Values(OfflineCase{"service_unreachable", false, false, true, false, false, false},
                                           OfflineCase{"unreachable_market_live", false, true, true, false, false,
                                                       false},
                                           OfflineCase{"market_not_live", true, false, false, true, false, false},
                                           OfflineCase{"both_live", true, true, false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmoryWeapons, WithoutAnAccountNftOnlyGunsAreLockedAndTakenOff) {
    // As a linked account of an earlier visit would have left them: the stun gun owned, equipped, at level 4.
    Open([this](ThePlayerData&) {
        Equip(W::stun_gun);
        Gun(W::stun_gun)->DATA().eLevel = LEVEL::level_4;
    });
    EXPECT_FALSE(Gun(W::stun_gun)->bUNLOCKED());
    EXPECT_FALSE(Gun(W::stun_gun)->DATA().bEquiped);
    EXPECT_EQ(Gun(W::stun_gun)->DATA().eLevel, LEVEL::level_4);  // kept for when the account is back
    EXPECT_EQ(armory->m_mainEquitpedWeapon.GetSubWeapon(Gun(W::stun_gun)), nullptr);
    EXPECT_EQ(Equipped(), std::vector<GunData*>{Gun(W::colt_python)});
}

TEST_F(ArmoryWeapons, AnAccountsNftWeaponsUnlockTheirGunsAndLockTheRest) {
    Open([this](ThePlayerData&) { Equip(W::shotgun); });
    services.netLive = services.nftLive = true;
    using N = MainPanelWeapon::NftWeapon;
    struct Case {
        const char* name;
        std::vector<N> nfts;
        LEVEL level;
        bool infinite;
    };
    const Case cases[] = {
        {"the higher level wins", {{"Stun Gun", 2, false}, {"Stun Gun", 5, true}}, LEVEL::level_5, true},
        {"in either order", {{"Stun Gun", 5, true}, {"Stun Gun", 2, false}}, LEVEL::level_5, true},
        {"on a tie the first stays", {{"Stun Gun", 3, true}, {"Stun Gun", 3, false}}, LEVEL::level_3, true},
        {"letter case does not matter", {{"sTUN gUN", 1, false}}, LEVEL::level_1, false},
        {"names differing in case are one gun; the later wins",
         {{"STUN GUN", 2, false}, {"stun gun", 6, true}},
         LEVEL::level_6,
         true},
        {"levels past the top are the top", {{"Stun Gun", 12, false}}, LEVEL::level_7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<N> nfts = c.nfts;
        nfts.push_back({"Golden Spoon", 3, true});  // matches no gun: skipped
        panel().ApplyNftWeapons(nfts);
        EXPECT_TRUE(Gun(W::stun_gun)->bUNLOCKED());
        EXPECT_EQ(Gun(W::stun_gun)->DATA().eLevel, c.level);
        EXPECT_EQ(Gun(W::stun_gun)->DATA().bIsInfiniteAmmo, c.infinite);
        EXPECT_FALSE(Gun(W::bazoka)->bUNLOCKED());
    }

    // The stun gun equipped, then no longer owned: it leaves its slot and the list, locked back at level_1.
    TapRow(Row(W::stun_gun), &TrackWeapon::buEquip);
    ASSERT_NE(armory->m_mainEquitpedWeapon.GetSubWeapon(Gun(W::stun_gun)), nullptr);
    panel().ApplyNftWeapons({});
    EXPECT_FALSE(Gun(W::stun_gun)->bUNLOCKED());
    EXPECT_EQ(Gun(W::stun_gun)->DATA().eLevel, LEVEL::level_1);
    EXPECT_FALSE(Gun(W::stun_gun)->DATA().bIsInfiniteAmmo);
    EXPECT_EQ(armory->m_mainEquitpedWeapon.GetSubWeapon(Gun(W::stun_gun)), nullptr);
    // A gun bought with gems is never locked by the account.
    EXPECT_TRUE(Gun(W::shotgun)->bUNLOCKED());
    EXPECT_EQ(Equipped(), (std::vector<GunData*>{Gun(W::colt_python), Gun(W::shotgun)}));
}

}  // namespace
