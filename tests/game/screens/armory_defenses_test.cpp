// The armory's defense and explosives tabs: unlocking a defense (and what the save file holds right after),
// its upgrade to the top, the defense slots with the default defense fixed, and buying explosives up to MAX.
#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/SupportData.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/ArmoryWorld.hpp"

namespace {

using armory_test::E;
using D = E::DEFENSE;
using LEVEL = E::ITEM_LEVEL;
using PANEL = MainCode_Weapon::PANEL;

class ArmoryDefenses : public armory_test::ArmoryWorld {
protected:
    MainPanelDefense& panel() { return armory->m_MainPanelDefense; }
    MainPanelSupport& supports() { return armory->m_MainPanelSupport; }
    void OpenTab(PANEL p) {
        Tap(armory->LIST_PANEL_MANAGER[static_cast<size_t>(p)].buPanel);
        services.sounds.clear();
    }
};

TEST_F(ArmoryDefenses, UnlockingADefenseSavesThePriceAndTheUnlockTogether) {
    Open([](ThePlayerData& r) { r.iGem = 1300; });
    OpenTab(PANEL::defense);
    Tap(Row(D::metal)->buThis);
    EXPECT_EQ(panel().txtUnlockState->text, "UNLOCKS ON LEVEL 6");
    Tap(panel().buUnlockNow);
    EXPECT_TRUE(Defense(D::metal)->bUNLOCKED());
    EXPECT_EQ(record().iGem, 100);
    const ThePlayerData disk = OnDisk();
    EXPECT_EQ(disk.iGem, 100);
    EXPECT_TRUE(disk.GetDefense(D::metal)->bUnlocked);
    EXPECT_EQ(services.rewards, std::vector<E::REWARD>{E::REWARD::unlock_defense_metal});
    EXPECT_EQ(panel().txtUnlockState->text, "STATE: UNLOCKED");
    EXPECT_FALSE(armory_look::IsShown(panel().buUnlockNow));
    EXPECT_TRUE(armory_look::IsShown(panel().buUpgrade));
    EXPECT_FALSE(Row(D::metal)->imaLock->activeSelf());

    // Too few gems for the next one: the note, and nothing else.
    Tap(Row(D::thorn)->buThis);
    Tap(panel().buUnlockNow);
    EXPECT_FALSE(Defense(D::thorn)->bUNLOCKED());
    EXPECT_EQ(record().iGem, 100);
    EXPECT_EQ(services.notes, std::vector<std::string>{"no_gem"});
}

TEST_F(ArmoryDefenses, UpgradingToTheTopReadsMax) {
    Open([this](ThePlayerData& r) {
        r.iGem = 5000;
        Defense(D::home)->DATA().eLevel = LEVEL::level_6;
    });
    OpenTab(PANEL::defense);
    const int price = Defense(D::home)->GetPriceToUpgrade(LEVEL::level_6);
    Tap(panel().buUpgrade);
    EXPECT_EQ(Defense(D::home)->DATA().eLevel, LEVEL::level_7);
    EXPECT_EQ(record().iGem, 5000 - price);
    EXPECT_EQ(armory_look::LabelText(panel().buUpgrade), "MAX");
    EXPECT_EQ(armory_look::ImageOf(panel().buUpgrade)->color, armory_look::kGrey);
    EXPECT_EQ(panel().imaBarOfDefenseNextLevel->fillAmount, 0);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_upgrade"});
    services.sounds.clear();
    Tap(panel().buUpgrade);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_cannot"});
}

TEST_F(ArmoryDefenses, TheDefaultDefenseStaysInItsSlotAndOthersComeAndGo) {
    Open([this](ThePlayerData&) { Defense(D::metal)->DATA().bUnlocked = true; });
    const auto& slots = armory->m_mainEquitpedDefense.LIST_BUTTON_DEFENSE_EQUITPED;
    ASSERT_EQ(slots[0]->_data, Defense(D::home));
    EXPECT_EQ(slots[0]->Child("Close")->color, armory_look::kClear);
    Tap(slots[0]->_button);
    EXPECT_EQ(slots[0]->_data, Defense(D::home));
    EXPECT_TRUE(Defense(D::home)->DATA().bEquiped);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_cannot"});

    OpenTab(PANEL::defense);
    Tap(Row(D::metal)->buEquip);
    EXPECT_TRUE(Defense(D::metal)->DATA().bEquiped);
    EXPECT_EQ(slots[1]->_data, Defense(D::metal));
    EXPECT_EQ(slots[1]->Child("Close")->color, armory_look::kWhite);
    EXPECT_EQ(armory_look::LabelText(Row(D::metal)->buEquip), "EQUIPPED");
    services.sounds.clear();
    Tap(Row(D::metal)->buEquip);  // already in: only the sound
    EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_equiped"});

    Tap(slots[1]->_button);
    EXPECT_EQ(slots[1]->_data, nullptr);
    EXPECT_FALSE(Defense(D::metal)->DATA().bEquiped);
    EXPECT_EQ(slots[1]->Image()->sprite, engine::LoadSprite("sprites/ui/armory/defense_slot"));
    EXPECT_EQ(armory_look::LabelText(Row(D::metal)->buEquip), "EQUIP");
}

TEST_F(ArmoryDefenses, ExplosivesAreBoughtOneAtATimeUpToMax) {
    Open([this](ThePlayerData& r) {
        r.iGem = 100;
        Support(E::SUPPORT::poison)->DATA().iCurrentValue = Support(E::SUPPORT::poison)->iMaxValue - 1;
    });
    OpenTab(PANEL::exploisives);
    EXPECT_EQ(supports().CURRENT_TRACK, Row(E::SUPPORT::grenade));
    EXPECT_EQ(Row(E::SUPPORT::grenade)->txtCurrentValue->text, "3/20");

    Tap(Row(E::SUPPORT::poison)->buThis);
    const int price = Support(E::SUPPORT::poison)->iPrice;
    EXPECT_EQ(armory_look::LabelText(supports().buBuy), "BUY");
    Tap(supports().buBuy);
    EXPECT_EQ(Support(E::SUPPORT::poison)->DATA().iCurrentValue, 15);
    EXPECT_EQ(record().iGem, 100 - price);
    EXPECT_EQ(Row(E::SUPPORT::poison)->txtCurrentValue->text, "15/15");
    EXPECT_EQ(supports().txtValue->text, "15");
    EXPECT_EQ(armory_look::LabelText(supports().buBuy), "MAX");
    EXPECT_EQ(armory_look::ImageOf(supports().buBuy)->color, armory_look::kGrey);
    services.sounds.clear();
    Tap(supports().buBuy);
    EXPECT_EQ(Support(E::SUPPORT::poison)->DATA().iCurrentValue, 15);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"ui_cannot"});

    // The big bomb costs more than the gems left.
    Tap(Row(E::SUPPORT::big_bomb)->buThis);
    Tap(supports().buBuy);
    EXPECT_EQ(Support(E::SUPPORT::big_bomb)->DATA().iCurrentValue, 1);
    EXPECT_EQ(services.notes, std::vector<std::string>{"no_gem"});
}

}  // namespace
