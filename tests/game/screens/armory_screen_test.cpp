// The armory as a whole: the tabs and their tints, the tabs and the list held still during the armory's
// tutorial, back and start, the save when the scene is left, the tutorial gate on every gated handler, and the
// keyboard on the same handlers as the buttons.
#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/GunData.hpp"
#include "game/data/SupportData.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/ArmoryWorld.hpp"

namespace {

using armory_test::E;
using PANEL = MainCode_Weapon::PANEL;
using SCENE = GameServices::SCENE;

class ArmoryScreen : public armory_test::ArmoryWorld {
protected:
    MainCode_Weapon::PanelManager& Tab(PANEL p) { return armory->LIST_PANEL_MANAGER[static_cast<size_t>(p)]; }
    bool PageShown(PANEL p) { return Tab(p).objPanel->activeSelf(); }
    // Wheel steps over the middle of the weapons list.
    void WheelOverList(float steps) {
        input->Move(testing_support::ScreenCentre(armory->m_MainPanelWeapon.m_ScrollRect->gameObject()));
        input->Wheel(steps);
        Step(30);
    }
};

TEST_F(ArmoryScreen, TheOpenTabIsWhiteInPlaceAndTheOthersGreyAndRaised) {
    Open();
    const engine::Color grey{160.0f / 255, 160.0f / 255, 160.0f / 255, 1};
    for (PANEL open : {PANEL::defense, PANEL::exploisives, PANEL::weapon}) {
        Tap(Tab(open).buPanel);
        EXPECT_EQ(armory->CurrentPanel(), open);
        for (PANEL p : {PANEL::weapon, PANEL::defense, PANEL::exploisives}) {
            SCOPED_TRACE(static_cast<int>(p));
            const auto& tab = Tab(p);
            const engine::Vector3 pos = tab.buPanel->transform().position();
            EXPECT_EQ(PageShown(p), p == open);
            EXPECT_EQ(tab.ButtonImage()->color, p == open ? armory_look::kWhite : grey);
            EXPECT_NEAR(pos.y - tab.vOriginalPosOfButton.y, p == open ? 0.0f : 0.15f, 1e-4f);
            EXPECT_NEAR(pos.x, tab.vOriginalPosOfButton.x, 1e-4f);
        }
    }
    EXPECT_EQ(Count("ui_click_next"), 3);
}

TEST_F(ArmoryScreen, DuringTheArmoryTutorialOnlyTheWeaponsTabOpensAndTheListStaysPut) {
    services.unfinishedTutorials = {GameServices::TUTORIAL::weapon};
    Open();
    for (PANEL p : {PANEL::defense, PANEL::exploisives}) {
        Tap(Tab(p).buPanel);
        EXPECT_EQ(armory->CurrentPanel(), PANEL::weapon);
        EXPECT_FALSE(PageShown(p));
        EXPECT_TRUE(Tab(p).objLock->activeSelf());
    }
    Key(engine::Key::Alpha2);
    EXPECT_EQ(armory->CurrentPanel(), PANEL::weapon);
    WheelOverList(-3);
    EXPECT_FLOAT_EQ(armory->m_MainPanelWeapon.m_ScrollRect->verticalNormalizedPosition(), 1);
}

TEST_F(ArmoryScreen, AfterTheTutorialEveryTabOpensAndTheListScrolls) {
    services.unfinishedTutorials = {GameServices::TUTORIAL::check_in};  // another tutorial does not hold it
    Open();
    EXPECT_FALSE(Tab(PANEL::defense).objLock->activeSelf());
    WheelOverList(-3);
    EXPECT_LT(armory->m_MainPanelWeapon.m_ScrollRect->verticalNormalizedPosition(), 1);
    Tap(Tab(PANEL::exploisives).buPanel);
    EXPECT_EQ(armory->CurrentPanel(), PANEL::exploisives);
}

TEST_F(ArmoryScreen, TheRowsATutorialPointsAtAreFoundByName) {
    Open();
    for (const char* name : {"TrackWeapon_fn_p90", "TrackDefense_metal", "TrackSupport_big_bomb", "Tab_defense",
                             "SubWeapon_2", "SubDefense_3", "buStart"})
        EXPECT_NE(engine::FindObject(name), nullptr) << name;
    EXPECT_EQ(engine::FindObject("TrackWeapon_fn_p90")->GetComponent<TrackWeapon>(), Row(E::WEAPON::fn_p90));
}

// Every row's name is drawn at the rows' one size: a name of two words that does not fit one line takes two
// ("Double Barrel", "Metal Plates" were shrunk below their neighbours); a single long word shrinks, unbroken.
TEST_F(ArmoryScreen, RowNamesKeepTheRowsSizeUnlessOneWordIsTooLong) {
    Open();
    std::vector<engine::Text*> names;
    names.reserve(armory->m_MainPanelWeapon.LIST_TRACK.size() + armory->m_MainPanelDefense.LIST_TRACK.size() +
                  armory->m_MainPanelSupport.LIST_TRACK.size());
    for (TrackWeapon* r : armory->m_MainPanelWeapon.LIST_TRACK) names.push_back(r->txtName);
    for (TrackDefense* r : armory->m_MainPanelDefense.LIST_TRACK) names.push_back(r->txtName);
    for (TrackSupport* r : armory->m_MainPanelSupport.LIST_TRACK) names.push_back(r->txtName);
    int twoWordNamesTooLongForOneLine = 0;
    for (engine::Text* t : names) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->text);
        const engine::CanvasRect rect = engine::RectOf(t->gameObject()).rect();
        const bool oneWord = t->text.find(' ') == std::string::npos;
        if (oneWord) {
            EXPECT_FALSE(t->wrap) << "a word is never broken";
            continue;
        }
        EXPECT_EQ(t->FittedSize(rect), t->fontSize);
        if (t->PreferredSize().x > rect.width) ++twoWordNamesTooLongForOneLine;
    }
    EXPECT_GT(twoWordNamesTooLongForOneLine, 0) << "the catalogue no longer has a name that needs two lines";
}

TEST_F(ArmoryScreen, BackLeadsToTheMapAndStartIntoTheLevel) {
    struct Case {
        engine::Button* MainCode_Weapon::*button;
        std::vector<std::string> sounds;
        SCENE scene;
    };
    Open();
    for (const Case& c :
         {Case{&MainCode_Weapon::buBack, {"ui_click_back"}, SCENE::LevelSelection},
          Case{&MainCode_Weapon::buStart, {"ui_click_next", "sfx_zombie_gruzz_boss"}, SCENE::Gameplay}}) {
        services.sounds.clear();
        services.scenes.clear();
        Tap(armory->*c.button);
        EXPECT_EQ(services.sounds, c.sounds);
        EXPECT_EQ(services.scenes, std::vector<SCENE>{c.scene});
    }
}

TEST_F(ArmoryScreen, LeavingTheSceneSavesWhatWasBought) {
    Open([](ThePlayerData& r) { r.iGem = 1000; });
    Tap(armory->m_MainPanelWeapon.buUpgrade);  // upgrades save only when the armory is left
    EXPECT_EQ(services.saves, 0);
    world->RegisterScene("Elsewhere", [](engine::World&) {});
    world->LoadSceneNow("Elsewhere");
    EXPECT_EQ(services.saves, 1);
    EXPECT_EQ(OnDisk().GetWeapon(E::WEAPON::colt_python)->eLevel, E::ITEM_LEVEL::level_2);
    EXPECT_EQ(OnDisk().iGem, 1000 - 120);
}

TEST_F(ArmoryScreen, WhileATutorialStepWaitsElsewhereTheGatedButtonsDoNothing) {
    Open([this](ThePlayerData& r) {
        r.iGem = 5000;
        Equip(E::WEAPON::shotgun);
    });
    services.checkRightInput = false;
    const ThePlayerData before = record();
    auto gated = std::vector<std::pair<const char*, engine::Button*>>{
        {"back", armory->buBack},
        {"start", armory->buStart},
        {"upgrade", armory->m_MainPanelWeapon.buUpgrade},
        {"weapon row", Row(E::WEAPON::shotgun)->buThis},
        {"equip", Row(E::WEAPON::shotgun)->buEquip},
        {"slot", armory->m_mainEquitpedWeapon.LIST_BUTTON_WEAPON_EQUITPED[1]->_button},
    };
    for (const auto& [name, button] : gated) {
        SCOPED_TRACE(name);
        Tap(button);
    }
    Tap(Tab(PANEL::defense).buPanel);  // tabs are not gated
    services.sounds.clear();
    for (const auto& [name, button] : std::vector<std::pair<const char*, engine::Button*>>{
             {"defense row", Row(E::DEFENSE::metal)->buThis},
             {"defense upgrade", armory->m_MainPanelDefense.buUpgrade},
             {"defense unlock", armory->m_MainPanelDefense.buUnlockNow}}) {
        SCOPED_TRACE(name);
        Tap(button);
    }
    Tap(Tab(PANEL::exploisives).buPanel);
    services.sounds.clear();
    Tap(Row(E::SUPPORT::poison)->buThis);
    Tap(armory->m_MainPanelSupport.buBuy);
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_TRUE(services.scenes.empty());
    EXPECT_TRUE(record() == before);
    EXPECT_EQ(armory->m_MainPanelWeapon.CURRENT_TRACK, Row(E::WEAPON::colt_python));
    EXPECT_EQ(armory->m_MainPanelSupport.CURRENT_TRACK, Row(E::SUPPORT::grenade));
}

TEST_F(ArmoryScreen, TheKeyboardDrivesTheSameHandlers) {
    Open([this](ThePlayerData& r) {
        r.iGem = 1000;
        Gun(E::WEAPON::shotgun)->DATA().bUnlocked = true;
    });
    MainPanelWeapon& panel = armory->m_MainPanelWeapon;
    Key(engine::Key::Down);
    EXPECT_EQ(panel.CURRENT_TRACK, Row(E::WEAPON::shotgun));
    Key(engine::Key::Return);
    EXPECT_TRUE(Gun(E::WEAPON::shotgun)->DATA().bEquiped);
    Key(engine::Key::U);
    EXPECT_EQ(Gun(E::WEAPON::shotgun)->DATA().eLevel, E::ITEM_LEVEL::level_2);
    Key(engine::Key::Delete);
    EXPECT_FALSE(Gun(E::WEAPON::shotgun)->DATA().bEquiped);
    // Far down the list, the pick stays in view.
    for (int i = 0; i < 8; ++i)
        Key(engine::Key::Down);
    EXPECT_EQ(panel.CURRENT_TRACK, Row(E::WEAPON::firegun));  // the NFT-only guns after it cannot be picked offline
    EXPECT_LT(panel.m_ScrollRect->verticalNormalizedPosition(), 0.5f);

    Key(engine::Key::Alpha3);
    EXPECT_EQ(armory->CurrentPanel(), PANEL::exploisives);
    Key(engine::Key::B);
    EXPECT_EQ(Support(E::SUPPORT::grenade)->DATA().iCurrentValue, 4);
    Key(engine::Key::Escape);
    EXPECT_EQ(services.scenes, std::vector<SCENE>{SCENE::LevelSelection});
}

}  // namespace
