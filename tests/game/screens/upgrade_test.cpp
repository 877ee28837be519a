// The upgrade screen through real taps: the board opens on the first upgrade, an upgrade that costs exactly the
// free stars is activated and one star short is refused with the note, reset frees the stars at once, debug
// mode needs no stars, every change is on disk at once, and back leads to the map. The layout holds every
// upgrade of the catalogue exactly once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/upgrade/UpgradeScene.hpp"
#include "game/screens/ButtonUpgrade.hpp"
#include "game/screens/MainCode_Upgrade.hpp"
#include "game/screens/Note.hpp"
#include "game/services/PresentationWorld.hpp"
#include "support/UiTaps.hpp"

namespace {

using K = TheEnumManager::KIND_OF_UPGRADE;
using POP_UP = TheUiManager::POP_UP;

class UpgradeScreen : public presentation_test::PresentationWorld {
protected:
    void SetUp() override {
        PresentationWorld::SetUp();
        engine::EventSystem::Reset();
        StartManagersWithStandInScenes();
        content::RegisterUpgradeContent();
    }

    // Opens the screen for a player whose won levels hold these stars.
    void Open(std::vector<int> stars) {
        record().LIST_STAR = std::move(stars);
        world->LoadSceneNow("Upgrade");
        StepSeconds(1);  // the buttons have popped in and the board has opened
        screen = MainCode_Upgrade::Instance();
        ASSERT_NE(screen, nullptr);
        Sounds();
    }
    void Tap(engine::GameObject* widget) {
        ASSERT_NE(widget, nullptr);
        input->Tap(testing_support::ScreenCentre(*widget));
        Step(2);
    }
    void Select(K kind) { Tap(world->Find("ButtonUpgrade_" + std::string(TheEnumManager::ToName(kind)))); }
    void PressUpgrade() { Tap(&screen->m_BoardInfo.buUpgrade->gameObject()); }
    void PressReset() { Tap(&screen->m_BoardInfo.buReset->gameObject()); }
    bool Active(K kind) { return record().GetUpgarde(kind)->bEquiped; }
    bool ActiveOnDisk(K kind) { return OnDisk().GetUpgarde(kind)->bEquiped; }
    std::string Counter() { return screen->txtStar_Yellow->text; }
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& p : engine::Audio::null()->history())
            if (p.clip.starts_with("Sounds/")) out.emplace_back(p.clip.substr(7));
        engine::Audio::null()->ClearHistory();
        return out;
    }
    ThePlayerData& record() { return TheDataManager::Instance()->thisPlayerData; }

    MainCode_Upgrade* screen = nullptr;
};

TEST_F(UpgradeScreen, OpensOnTheFirstUpgradeWithTheStarCounter) {
    Open({3, 3, 3, 1});
    EXPECT_EQ(Counter(), "0/10");
    const MainCode_Upgrade::BoardInfo& board = screen->m_BoardInfo;
    ASSERT_NE(board.DATA, nullptr);
    EXPECT_EQ(board.DATA->kind(), K::zombie_all_speed10);
    EXPECT_EQ(board.txtName->text, "Mud Field");
    EXPECT_EQ(board.txtValueStar->text, "7");
    // The ring sits on the selected button; an inactive upgrade shows its grey icon and a grey reset button.
    engine::GameObject* button = world->Find("ButtonUpgrade_zombie_all_speed10");
    EXPECT_NEAR(screen->tranOfYellowCirle->transform().position().x, button->transform().position().x, 1e-4);
    EXPECT_EQ(board.imaIcon->sprite, engine::LoadSprite("sprites/ui/upgrades/zombie_all_speed10_gray"));
    EXPECT_FLOAT_EQ(board.buReset->gameObject().GetComponent<engine::Image>()->color.r, 0.5f);
    EXPECT_FLOAT_EQ(board.buUpgrade->gameObject().GetComponent<engine::Image>()->color.r, 1.0f);
}

// Free stars = earned − tied up. Exactly enough activates (and saves at once); one short refuses with the note.
TEST_F(UpgradeScreen, ExactStarsActivateAndOneShortIsRefusedWithTheNote) {
    struct Case {
        std::vector<int> stars;
        bool activates;
    };
    // Mud Field ties up 7 stars; Sandbags (4) is active first, so 11 earned leave exactly 7 free.
    for (const Case& c : {Case{{3, 3, 3, 2}, true}, Case{{3, 3, 3, 1}, false}}) {
        SCOPED_TRACE(c.activates ? "exact" : "one short");
        record().GetUpgarde(K::home_defense15)->bEquiped = true;
        record().GetUpgarde(K::zombie_all_speed10)->bEquiped = false;
        Open(c.stars);
        const int earned = record().GetTotalStar();
        ASSERT_EQ(Counter(), "4/" + std::to_string(earned));
        PressUpgrade();
        EXPECT_EQ(Active(K::zombie_all_speed10), c.activates);
        EXPECT_EQ(ActiveOnDisk(K::zombie_all_speed10), c.activates);
        if (c.activates) {
            EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_click_next"});
            EXPECT_EQ(Counter(), "11/" + std::to_string(earned));
            EXPECT_EQ(screen->m_BoardInfo.imaIcon->sprite,
                      engine::LoadSprite("sprites/ui/upgrades/zombie_all_speed10"));
            EXPECT_FALSE(ui->isShowing(POP_UP::note));
            // Activating it again says no and changes nothing.
            PressUpgrade();
            EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_cannot"});
        } else {
            EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_cannot"});
            EXPECT_EQ(Counter(), "4/" + std::to_string(earned));
            ASSERT_TRUE(ui->isShowing(POP_UP::note));
            EXPECT_EQ(Note::Instance()->txtContent->text, "You don't have enough stars to upgrade!");
            ui->HidePopup(POP_UP::note);
        }
    }
}

TEST_F(UpgradeScreen, ResetFreesTheStarsAtOnceForAnotherUpgrade) {
    Open({3, 3, 1});  // 7 stars
    PressUpgrade();   // Mud Field, 7
    ASSERT_TRUE(Active(K::zombie_all_speed10));
    Select(K::zombie_airforce_speed20);  // Nets, 5: nothing free
    PressUpgrade();
    ASSERT_FALSE(Active(K::zombie_airforce_speed20));
    ui->HidePopup(POP_UP::note);
    Step();

    Select(K::zombie_all_speed10);
    Sounds();
    PressReset();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ui_click_next"}));
    EXPECT_FALSE(Active(K::zombie_all_speed10));
    EXPECT_FALSE(ActiveOnDisk(K::zombie_all_speed10));
    EXPECT_EQ(Counter(), "0/7");
    PressReset();  // nothing to reset
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ui_cannot"}));

    Select(K::zombie_airforce_speed20);
    PressUpgrade();
    EXPECT_TRUE(Active(K::zombie_airforce_speed20));
    EXPECT_EQ(Counter(), "5/7");
}

TEST_F(UpgradeScreen, DebugModeActivatesEveryUpgradeWithoutStars) {
    TheDataManager::Instance()->eMode = TheDataManager::MODE::Debug;
    Open({});
    for (const content::UpgradeGroup& g : content::UpgradeGroups())
        for (int i = 0; i < g.count; ++i) {
            Select(g.kinds[static_cast<size_t>(i)]);
            PressUpgrade();
            EXPECT_TRUE(Active(g.kinds[static_cast<size_t>(i)]))
                << TheEnumManager::ToName(g.kinds[static_cast<size_t>(i)]);
        }
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(Counter(), std::to_string(TheUpgradeManager::Instance()->GetTotalStarEquied()) + "/0");
}

TEST_F(UpgradeScreen, KeysMoveTheSelectionAndActAsTheButtons) {
    Open({3, 3, 3, 3, 3});
    // Mud Field is the first of the zombie row: right picks the next one, left comes back.
    input->KeyTap(engine::Key::Right);
    Step(2);
    EXPECT_EQ(screen->m_BoardInfo.DATA->kind(), K::zombie_infantry_speed20);
    input->KeyTap(engine::Key::Left);
    Step(2);
    EXPECT_EQ(screen->m_BoardInfo.DATA->kind(), K::zombie_all_speed10);
    input->KeyTap(engine::Key::Return);
    Step(2);
    EXPECT_TRUE(Active(K::zombie_all_speed10));
    input->KeyTap(engine::Key::Backspace);
    Step(2);
    EXPECT_FALSE(Active(K::zombie_all_speed10));
    input->KeyTap(engine::Key::Escape);
    Step(2);
    EXPECT_EQ(ui->CURRENT_SCENE, TheUiManager::SCENE::LevelSelection);
}

// The Return that is refused opens the note and leaves it up; Escape then closes the note, not the screen.
TEST_F(UpgradeScreen, WithTheNoteUpTheKeysAreTheNotes) {
    Open({3});
    input->KeyTap(engine::Key::Return);  // Mud Field costs 7
    Step(2);
    ASSERT_TRUE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(Note::NOTE_CONTENT, "no_enought_star_to_upgrade");
    input->KeyTap(engine::Key::Escape);
    Step(2);
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_NE(ui->CURRENT_SCENE, TheUiManager::SCENE::LevelSelection) << "the screen stays";
    input->KeyTap(engine::Key::Escape);
    Step(2);
    EXPECT_EQ(ui->CURRENT_SCENE, TheUiManager::SCENE::LevelSelection);
}

TEST_F(UpgradeScreen, BackLeadsToTheMapAndLeavingSaves) {
    Open({3});
    record().iGem = 777;  // a change no button of this screen saves
    Tap(&screen->buBack->gameObject());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ui_click_next"}));
    StepSeconds(1);
    EXPECT_EQ(builds["LevelSelection"], 1);
    EXPECT_EQ(OnDisk().iGem, 777);
}

TEST_F(UpgradeScreen, TheLayoutHoldsEveryUpgradeOfTheCatalogueOnce) {
    std::set<K> laidOut;
    int buttons = 0;
    for (const content::UpgradeGroup& g : content::UpgradeGroups())
        for (int i = 0; i < g.count; ++i) {
            laidOut.insert(g.kinds[static_cast<size_t>(i)]);
            ++buttons;
        }
    EXPECT_EQ(buttons, 20);
    EXPECT_EQ(laidOut.size(), TheEnumManager::Names<K>().size());
    Open({});
    EXPECT_EQ(screen->LIST_BUTTON_UPGRADE.size(), 20u);
}

}  // namespace
