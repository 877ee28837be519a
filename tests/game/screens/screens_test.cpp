// The menu and the shared popups on the real popup canvas: every button of settings, pause, note, about and
// rate, the note texts, the gem counter, the menu's loading bar and play button, and the save on lifecycle events.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <CLI/CLI.hpp>
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/content/gameplay/EndOfLevelPopups.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/content/shared/SharedPopups.hpp"
#include "game/content/startup/PresentationStartup.hpp"
#include "game/core/GameServices.hpp"
#include "game/screens/AboutUs.hpp"
#include "game/screens/Board.hpp"
#include "game/screens/MainCode_Menu.hpp"
#include "game/screens/Note.hpp"
#include "game/screens/Pause.hpp"
#include "game/screens/Rate.hpp"
#include "game/screens/Setting.hpp"
#include "game/screens/VictoryReward.hpp"
#include "game/services/MusicManager.hpp"
#include "game/services/PresentationWorld.hpp"
#include "game/services/TheSoundManager.hpp"
#include "game/services/TheUiManager.hpp"

namespace {

using POP_UP = TheUiManager::POP_UP;
using SCENE = TheUiManager::SCENE;

class ScreensTest : public presentation_test::PresentationWorld {
protected:
    // The managers have to be running before ui and the data manager can be read. The audio
    // history is cleared last, so whatever sounded during startup is not counted as the result of
    // a click.
    void SetUp() override {
        PresentationWorld::SetUp();
        StartManagersWithStandInScenes();
        ASSERT_NE(ui, nullptr);
        info = TheDataManager::Instance()->GAME_INFO();
        ASSERT_NE(info, nullptr);
        audio().ClearHistory();
    }
    // The quit request is held in static platform state, not in the world. The settings test
    // raises it, and without this line the next test in the process would begin with a quit
    // pending.
    void TearDown() override {
        engine::Platform::ClearQuitRequest();
        PresentationWorld::TearDown();
    }
    // Shows the popup, lets one frame run, then takes T from the popup's root object. LIST_POP_UP
    // is indexed by the enum's numeric value. Hiding does not destroy a popup, so the returned
    // pointer stays usable when the same popup is hidden and shown again, and the tests rely on
    // that.
    template <class T>
    T* Show(POP_UP p) {
        ui->ShowPopup(p);
        Step();
        return ui->LIST_POP_UP[static_cast<size_t>(p)].objPopup->GetComponent<T>();
    }
    // Music is told from effects by its clip name, which starts with "Music/". Returns the first
    // such clip still sounding, or an empty string for silence. The result is a copy, so a test
    // can keep it and compare it after the music has been paused.
    std::string MusicPlaying() {
        for (const auto* v : audio().Sounding())
            if (v->clipName.starts_with("Music/")) return std::string(v->clipName);
        return "";
    }
    // Wraps one text in a list, so that Sounds(), opened and spy.events can be compared whole: a
    // second, unexpected entry fails the check as surely as a wrong one.
    static std::vector<std::string> One(const char* s) { return {s}; }

    // Borrowed from TheDataManager. Tests take expected links and addresses from here, so a change
    // of contact data does not break them.
    const InfoGame* info = nullptr;
};

// Each click must change three things together: the manager's mute state, the popup's label and
// the stored preference. Mute() without an argument reads the state, Mute(false) sets it.
TEST_F(ScreensTest, SettingsSwitchesShowAndKeepTheirState) {
    auto* setting = Show<Setting>(POP_UP::setting);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->txtMusic->text, "MUSIC ON");
    EXPECT_EQ(setting->txtSound->text, "SOUND ON");
    EXPECT_EQ(setting->imaMusic->color, (engine::Color{1, 1, 1, 1}));

    setting->buMusic->Click();
    EXPECT_TRUE(MusicManager::Instance()->Mute());
    EXPECT_EQ(setting->txtMusic->text, "MUSIC OFF");
    // A muted switch is dimmed to half grey with its alpha left at 1; switched on it is plain
    // white.
    EXPECT_EQ(setting->imaMusic->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(engine::Prefs::GetString("Music"), "off");
    setting->buMusic->Click();
    EXPECT_FALSE(MusicManager::Instance()->Mute());
    EXPECT_EQ(setting->txtMusic->text, "MUSIC ON");
    EXPECT_EQ(engine::Prefs::GetString("Music"), "on");

    setting->buSound->Click();
    EXPECT_TRUE(TheSoundManager::Instance()->Mute());
    EXPECT_EQ(setting->txtSound->text, "SOUND OFF");
    EXPECT_EQ(engine::Prefs::GetString("Sound"), "off");
    // Shown again, it reads the managers afresh.
    ui->HidePopup(POP_UP::setting);
    // The manager is changed while the popup is hidden. The last click left the label at SOUND
    // OFF, so it can read SOUND ON only if showing the popup refreshes it.
    TheSoundManager::Instance()->Mute(false);
    Show<Setting>(POP_UP::setting);
    EXPECT_EQ(setting->txtSound->text, "SOUND ON");
}

TEST_F(ScreensTest, SettingsLinksMailAboutQuitAndBack) {
    auto* setting = Show<Setting>(POP_UP::setting);
    Sounds();
    setting->buFacebook->Click();
    setting->buLikeUs->Click();
    setting->buReport->Click();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], info->strFacebook);
    EXPECT_EQ(opened[1], info->strLinkLike);
    // Just the beginning is compared: the recipient and the start of the subject are fixed, and
    // what follows the dash is left open.
    EXPECT_TRUE(opened[2].starts_with("mailto:" + info->strEmailReport + "?subject=[Android]-"));
    setting->buAbout->Click();
    EXPECT_TRUE(ui->isShowing(POP_UP::about_us));
    EXPECT_FALSE(engine::Platform::QuitRequested());
    // In the settings this button raises the quit request. The button of the same name on the
    // about popup opens a link instead.
    setting->buMoregame->Click();
    EXPECT_TRUE(engine::Platform::QuitRequested());
    // Five clicks since the list was emptied: Facebook, like, report, about and buMoregame. Each
    // plays the same forward click, while buBack has a sound of its own.
    EXPECT_EQ(Sounds(), std::vector<std::string>(5, "ui_click_next"));
    setting->buBack->Click();
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
    EXPECT_EQ(Sounds(), One("ui_click_back"));
}

TEST_F(ScreensTest, EveryNoteShowsItsMessage) {
    auto* note = Show<Note>(POP_UP::note);
    ASSERT_EQ(Note::Instance(), note);
    // Ids with the exact text expected for each. The order matters: the check for an unknown id
    // below expects the text of the last row to be still on show, so a row added at the end
    // changes that expectation too.
    const std::pair<const char*, const char*> notes[] = {
        {"no_gem", "You don't have enough gems."},
        {"reset_game", "You will lost all data! \n Do you want continue?"},
        {"no_enought_star", "You don't have enough stars to unlock it!"},
        {"no_enought_star_to_upgrade", "You don't have enough stars to upgrade!"},
        {"buy_nft", "Go to online nft marketplace!"},
    };
    // No frame is stepped between SetNote and the check, so the text has to change within the call
    // itself.
    for (const auto& [id, text] : notes) {
        Note::SetNote(id);
        EXPECT_EQ(Note::NOTE_CONTENT, id);
        EXPECT_EQ(note->txtContent->text, text) << id;
    }
    Note::SetNote("no_such_note");
    EXPECT_EQ(note->txtContent->text, "Go to online nft marketplace!") << "an unknown note leaves the text";
    EXPECT_EQ(Note::NOTE_CONTENT, "no_such_note");
}

TEST_F(ScreensTest, NoteButtonsResetOnlyWhenConfirmed) {
    auto* note = Show<Note>(POP_UP::note);
    Note::SetNote("reset_game");
    // 999 is a marker that differs from the 200 gems of a fresh record, so a wipe cannot go
    // unnoticed.
    TheDataManager::Instance()->thisPlayerData.iGem = 999;
    Sounds();
    note->buBack->Click();
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(TheDataManager::Instance()->thisPlayerData.iGem, 999) << "going back changes nothing";
    EXPECT_EQ(Sounds(), One("ui_click_back"));

    ui->ShowPopup(POP_UP::note);
    Note::SetNote("reset_game");
    note->buDone->Click();
    EXPECT_EQ(Sounds(), One("ui_click_next"));
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(TheDataManager::Instance()->thisPlayerData.iGem, 200) << "progress wiped";
    // The wipe and the closing of the note happen within the click, but the change to the menu
    // takes time. 0.8 seconds is the wait used throughout these tests for a scene change to
    // complete.
    StepSeconds(0.8f);
    EXPECT_EQ(world->activeScene(), "Menu");
    EXPECT_NE(world->Find("MenuCanvas"), nullptr);
    // The menu scene brings managers of its own. One more frame passes before the count, which
    // must find the first TheUiManager as the single one left.
    Step();
    EXPECT_EQ(ui, TheUiManager::Instance()) << "the menu's second managers removed themselves";
    EXPECT_EQ(CountNamed("TheUiManager"), 1);
}

// Return confirms the note on top (never the reset question) and nothing else: the settings under a note stay.
TEST_F(ScreensTest, ReturnIsTheOkOfTheNoteOnTop) {
    struct Case {
        const char* what;
        std::vector<POP_UP> open;  // in the order they open, the last on top
        const char* note;          // the note on show, if a note is open
        std::vector<POP_UP> left;  // still up afterwards
        std::vector<std::string> sounds;
    };
    // All rows run in one world, one after the other. The third proves that Return reaches the top
    // popup alone: the note closes, the settings stay, and one click sounds rather than two.
    const Case cases[] = {
        {"a note", {POP_UP::note}, "no_gem", {}, {"ui_click_next"}},
        {"the reset question wants a tap", {POP_UP::note}, "reset_game", {POP_UP::note}, {}},
        {"a note over the settings", {POP_UP::setting, POP_UP::note}, "no_gem", {POP_UP::setting}, {"ui_click_next"}},
        {"the settings have no OK", {POP_UP::setting}, "", {POP_UP::setting}, {}},
    };
    ThePlayerData& record = TheDataManager::Instance()->thisPlayerData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record.iGem = 999;
        for (POP_UP p : c.open) {
            ui->ShowPopup(p);
            // The note is set once its popup is up. In the settings row the empty note is never
            // used, because no note opens there.
            if (p == POP_UP::note) Note::SetNote(c.note);
            Step();
        }
        // Drops anything heard while the popups opened, so the list compared below holds just what
        // Return caused.
        Sounds();
        input->KeyTap(engine::Key::Return);
        Step(2);
        // Both popups are checked in every row, including one that was never opened. For the third
        // row, setting is expected up and note down.
        for (POP_UP p : {POP_UP::setting, POP_UP::note}) {
            const bool up = std::find(c.left.begin(), c.left.end(), p) != c.left.end();
            EXPECT_EQ(ui->isShowing(p), up) << "popup " << static_cast<int>(p);
        }
        EXPECT_EQ(Sounds(), c.sounds);
        // A confirmed reset would leave 200 here, as in the test of the note's buttons.
        EXPECT_EQ(record.iGem, 999) << "the reset was not confirmed";
        // Clears what a row left open, such as the reset question, so that the next row begins
        // with no popup on top.
        ui->HideAll();
        Step();
    }
}

TEST_F(ScreensTest, MarketplaceNoteOpensTheStoredLinkOnlyWhenThereIsOne) {
    auto* note = Show<Note>(POP_UP::note);
    Note::SetNote("buy_nft");
    note->buDone->Click();
    // With no link stored yet, the button opens nothing but still closes the note.
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(ui->isShowing(POP_UP::note));

    engine::Prefs::SetString("MarketplaceLink", "https://market.example.org/last-line");
    ui->ShowPopup(POP_UP::note);
    Note::SetNote("buy_nft");
    note->buDone->Click();
    // Exactly one entry: the first click, made before the link was stored, must not have added
    // anything.
    EXPECT_EQ(opened, One("https://market.example.org/last-line"));
    // Other notes just close.
    ui->ShowPopup(POP_UP::note);
    Note::SetNote("no_gem");
    note->buDone->Click();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
}

TEST_F(ScreensTest, AboutShowsTheContactsAndAsksBeforeAReset) {
    auto* about = Show<AboutUs>(POP_UP::about_us);
    EXPECT_EQ(about->txtContent->text, "Add: " + info->strAddress + "\n Email: " + info->strEmailReport);
    TheDataManager::Instance()->thisPlayerData.iGem = 999;
    // Pressing reset here only brings up the question. The gems stay at 999, since the wipe
    // belongs to the note's own button.
    about->buResetGame->Click();
    EXPECT_TRUE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(Note::NOTE_CONTENT, "reset_game");
    EXPECT_EQ(Note::Instance()->txtContent->text, "You will lost all data! \n Do you want continue?");
    EXPECT_EQ(TheDataManager::Instance()->thisPlayerData.iGem, 999);
    about->buMoregame->Click();
    EXPECT_EQ(opened, One(info->strLinkMoreGame.c_str()));
    Sounds();
    about->buBack->Click();
    EXPECT_FALSE(ui->isShowing(POP_UP::about_us));
    EXPECT_EQ(Sounds(), One("ui_click_back"));
}

TEST_F(ScreensTest, RatingAlwaysStartsWithTheFirstQuestion) {
    auto* rate = Show<Rate>(POP_UP::rate);
    EXPECT_EQ(rate->txtContent->text, "Enjoying this game?");
    EXPECT_EQ(rate->txtYes->text, "YES");
    EXPECT_EQ(rate->txtNot->text, "NOT REALLY");
    // The first yes only moves on to the second question; the store link must wait for the yes
    // given there.
    rate->buYes->Click();
    EXPECT_EQ(rate->eTyle, Rate::TYLE::HowAboutARating);
    EXPECT_EQ(rate->txtContent->text, "How about a rating on store, then?");
    EXPECT_EQ(rate->txtYes->text, "OK, SURE");
    EXPECT_EQ(rate->txtNot->text, "NO, THANKS");
    EXPECT_TRUE(opened.empty());
    ui->HidePopup(POP_UP::rate);  // left at the second step
    Show<Rate>(POP_UP::rate);
    EXPECT_EQ(rate->txtContent->text, "Enjoying this game?");
    rate->buYes->Click();
    // Discards the click that led to the second question, so the sound checked below belongs to
    // the final yes alone.
    Sounds();
    rate->buYes->Click();
    EXPECT_EQ(opened, One(info->strLinkLike.c_str()));
    EXPECT_FALSE(ui->isShowing(POP_UP::rate));
    EXPECT_EQ(Sounds(), One("ui_click_next"));
    // Here the refusal comes at the first question, which showing the popup has restored. It
    // closes the popup with the back sound.
    Show<Rate>(POP_UP::rate)->buNot->Click();
    EXPECT_FALSE(ui->isShowing(POP_UP::rate));
    EXPECT_EQ(Sounds(), One("ui_click_back"));
}

TEST_F(ScreensTest, PauseInALevelResumesReplaysAndLeaves) {
    ui->LoadScene(SCENE::Gameplay);
    StepSeconds(0.8f);
    ASSERT_EQ(world->activeScene(), "Gameplay");
    MusicManager::Instance()->PlayHard2("gameplay");
    // The clip name is read back instead of being written out, so the test holds whichever clip
    // stands behind "gameplay".
    const std::string track = MusicPlaying();
    auto* pause = Show<Pause>(POP_UP::pause);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(MusicPlaying(), "") << "the music pauses with the level";
    pause->buBack->Click();
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    EXPECT_EQ(MusicPlaying(), track) << "and goes on where it was";

    Show<Pause>(POP_UP::pause)->buReplay->Click();
    StepSeconds(0.8f);
    // The first load built the scene once and the replay built it again, giving 2. An active scene
    // named Gameplay would not prove a replay, as it was active before the click too.
    EXPECT_EQ(builds["Gameplay"], 2);
    EXPECT_FALSE(ui->isShowing(POP_UP::pause)) << "the scene change hides it";

    Show<Pause>(POP_UP::pause);
    // Forgets the events of showing the popup. Leaving must then report a single hide, and at
    // once, before the scene changes.
    spy.events.clear();
    pause->buLevelSelection->Click();
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    EXPECT_EQ(spy.events, One("hide:pause"));
    // The menu music starts with the click, while the scene change is still under way. The prefix
    // is enough, because the exact menu track does not matter here.
    EXPECT_TRUE(MusicPlaying().starts_with("Music/menu_"));
    StepSeconds(0.8f);
    EXPECT_EQ(world->activeScene(), "LevelSelection");
}

TEST_F(ScreensTest, GemCounterFollowsTheRecordWhileShown) {
    auto* canvas = world->CreateObject("ScreenCanvas");
    engine::RectOf(*canvas);
    world->BeginBuild();
    engine::GameObject* boardObj = content::BuildGemBoard(canvas, {0, 0});
    world->EndBuild();
    auto* board = boardObj->GetComponent<Board>();
    ASSERT_NE(board->txtValue, nullptr);
    EXPECT_EQ(board->txtValue->gameObject().name(), "txtValue");
    // The counter shows the starting 200 as soon as it is built, before any update event is
    // posted.
    EXPECT_EQ(board->txtValue->text, "200");
    TheDataManager::Instance()->thisPlayerData.iGem = 150;
    TheEventManager::PostEvent_OnUpdatedBoard();
    EXPECT_EQ(board->txtValue->text, "150");
    // While the board is hidden the record drops from 150 to 90 and an event is posted. The text
    // must stay at 150, which shows that the later 90 comes from being shown again and not from
    // that event.
    boardObj->SetActive(false);
    TheDataManager::Instance()->thisPlayerData.iGem = 90;
    TheEventManager::PostEvent_OnUpdatedBoard();
    EXPECT_EQ(board->txtValue->text, "150") << "hidden, it does not listen";
    boardObj->SetActive(true);
    EXPECT_EQ(board->txtValue->text, "90") << "shown again, it reads the record";
}

TEST_F(ScreensTest, MenuFillsItsBarForTwoSecondsThenShowsTheLogo) {
    world->LoadSceneNow("Menu");
    Step();
    auto* menu = world->Find("MenuCanvas")->GetComponent<MainCode_Menu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(MusicPlaying().starts_with("Music/menu_"));
    EXPECT_FALSE(menu->objLogoGame->activeSelf());
    StepSeconds(1);
    // One second of a two-second bar is 1 / 2 = 0.5. The tolerance of 0.02 equals 0.04 seconds of
    // filling, which leaves room for the frame stepped after loading.
    EXPECT_NEAR(menu->imaLoadingRender->fillAmount, 0.5f, 0.02f);
    EXPECT_TRUE(menu->objLoadingPopup->activeSelf());
    // Brings the total to a little over 2.05 seconds, just past the end of the bar, when the
    // loading popup gives way to the logo.
    StepSeconds(1.05f);
    EXPECT_FALSE(menu->objLoadingPopup->activeSelf());
    EXPECT_TRUE(menu->objLogoGame->activeSelf());
    // The last frame may carry the fill slightly past full, so this asks for at least 1 and not
    // for equality.
    EXPECT_GE(menu->imaLoadingRender->fillAmount, 1.0f);
}

TEST_F(ScreensTest, PlayWorksWhileTheBarStillFills) {
    world->LoadSceneNow("Menu");
    Step();
    auto* menu = world->Find("MenuCanvas")->GetComponent<MainCode_Menu>();
    Sounds();
    menu->buPlay->Click();
    EXPECT_EQ(Sounds(), One("ui_click_next"));
    // Less than half of the bar's two seconds has passed, so the scene changes without waiting for
    // the loading to finish.
    StepSeconds(0.8f);
    EXPECT_EQ(world->activeScene(), "LevelSelection");
    // The popup canvas outlives the menu scene, so it must not hold on to a camera destroyed with
    // that scene.
    EXPECT_EQ(ui->m_CanvasOfPopup->worldCamera, nullptr) << "the menu's camera went with the menu";
}

TEST_F(ScreensTest, RecordIsSavedOnFocusLossBackgroundAndQuit) {
    using E = engine::LifecycleEvent;
    int gems = 300;
    for (E e : {E::FocusLost, E::WillEnterBackground, E::Quit}) {
        // Every event gets a gem count of its own, 301, 302 and 303, so a save that did not happen
        // cannot be hidden by the one before it.
        TheDataManager::Instance()->thisPlayerData.iGem = ++gems;
        content::SaveOnLifecycle(e);
        EXPECT_EQ(OnDisk().iGem, gems) << engine::LifecycleEventName(e);
    }
    // Regaining focus must not write: the file keeps 303 although the record in memory now says 7.
    TheDataManager::Instance()->thisPlayerData.iGem = 7;
    content::SaveOnLifecycle(E::FocusGained);
    EXPECT_EQ(OnDisk().iGem, gems);
}

// Real taps through the UI's pointer routing, in a 4:3 window where the picture has bars: the menu's gear opens
// the settings above the menu, the popup's backdrop keeps taps from the menu below (the gear, outside the
// panel, opens nothing more), BACK closes it and PLAY works again.
TEST_F(ScreensTest, TapsReachThePopupAboveTheMenuInALetterboxedWindow) {
    // Pointer state is static and outlives a world, so it is cleared before the taps and again at
    // the end, for the sake of the next test.
    engine::EventSystem::Reset();
    // A 16:9 picture in this window is 1024 x 576, which leaves bars of 96 pixels above and below.
    // A tap that ignored them would miss its button.
    engine::Input::SetScreenSize(1024, 768);
    world->LoadSceneNow("Menu");
    Step();
    auto* menuCanvas = world->Find("MenuCanvas")->GetComponent<engine::Canvas>();
    auto* popupCanvas = ui->m_CanvasOfPopup;
    // Taps on the popup are converted through this camera, so the popup canvas must already have
    // taken over the menu's.
    ASSERT_EQ(popupCanvas->worldCamera, engine::Camera::main());
    // Taps a point given in canvas units. The placement is updated first because the conversion to
    // screen pixels depends on it, and two frames then let the UI handle the tap.
    auto tap = [&](engine::Canvas* canvas, engine::Vector2 canvasPoint) {
        canvas->UpdatePlacement();
        input->Tap(canvas->CanvasToScreen(canvasPoint));
        Step(2);
    };
    tap(menuCanvas, {860, 440});  // the gear, top right
    ASSERT_TRUE(ui->isShowing(POP_UP::setting));
    Sounds();
    // Together with the emptied sound list, this makes the next tap prove itself: had the gear
    // been reached, it would leave a click or a popup event behind.
    spy.events.clear();
    tap(menuCanvas, {860, 440});  // the gear again, now under the backdrop
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(spy.events.empty());
    tap(popupCanvas, {0, -260});  // BACK
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
    EXPECT_EQ(Sounds(), One("ui_click_back"));
    tap(menuCanvas, {0, -80});  // PLAY, now uncovered
    StepSeconds(0.8f);
    EXPECT_EQ(world->activeScene(), "LevelSelection");
    engine::EventSystem::Reset();
}

// Game code reaches the managers through Services(). Each call is made there and its effect is
// checked on the manager itself or on the audio, so a service that answered without passing the
// call on would fail.
TEST_F(ScreensTest, TheLiveServicesReachThePopupSoundAndMusicManagers) {
    Services().LoadScene(SCENE::Gameplay);
    StepSeconds(0.8f);
    EXPECT_EQ(world->activeScene(), "Gameplay");
    EXPECT_FALSE(Services().IsAnyPopupShowing());
    Services().ShowPopup(POP_UP::pause);
    EXPECT_TRUE(ui->isShowing(POP_UP::pause)) << "the pause button's popup shows at once";
    EXPECT_TRUE(Services().IsAnyPopupShowing());
    EXPECT_TRUE(Services().IsPopupShowing(POP_UP::pause));
    Services().HidePopup(POP_UP::pause);
    EXPECT_FALSE(Services().IsPopupShowing(POP_UP::pause));
    // The delay is bracketed: after 1.4 seconds the popup must still be down, after 1.6 it must be
    // up.
    Services().ShowPopupAfter(POP_UP::victory, 1.5f);
    StepSeconds(1.4f);
    EXPECT_FALSE(ui->isShowing(POP_UP::victory));
    StepSeconds(0.2f);
    EXPECT_TRUE(ui->isShowing(POP_UP::victory));

    Sounds();
    Services().PlaySound("sfx_drum");
    Services().PlayZombieSound(GameServices::ZombieSound::Explosion);
    // Kept in a variable because reading the list empties it, and three checks follow.
    const auto played = Sounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "sfx_drum");
    // An explosion may play either of two clips, so both are accepted.
    EXPECT_TRUE(played[1] == "sfx_zombie_die1" || played[1] == "sfx_zombie_die3") << played[1];
    // The name passed in is a key, not a clip: "lastWave" plays last_wave_stand.
    Services().PlayMusic("lastWave");
    EXPECT_EQ(MusicPlaying(), "Music/last_wave_stand");
    Services().StopMusic();
    EXPECT_EQ(MusicPlaying(), "");
}

// Check returns an empty string for a valid option and a message otherwise. A part after the colon
// must belong to the popup before it: note ids go with note and reward names with reward, so
// "note:unlock_gun_ak47" fails although both halves exist.
TEST_F(ScreensTest, PopupOptionNamesArePopupsOrNotes) {
    EXPECT_EQ(content::PopupOption::Check(""), "");
    EXPECT_EQ(content::PopupOption::Check("setting"), "");
    EXPECT_EQ(content::PopupOption::Check("note:reset_game"), "");
    EXPECT_NE(content::PopupOption::Check("settings"), "");
    EXPECT_NE(content::PopupOption::Check("note:nothing"), "");
    EXPECT_NE(content::PopupOption::Check("rate:no_gem"), "");
    EXPECT_EQ(content::PopupOption::Check("reward"), "");
    EXPECT_EQ(content::PopupOption::Check("reward:unlock_gun_ak47"), "");
    EXPECT_NE(content::PopupOption::Check("reward:no_gem"), "");
    EXPECT_NE(content::PopupOption::Check("note:unlock_gun_ak47"), "");
}

// The reward popup shows what the game hands it; opened by --popup alone it was an empty frame (and asked for a
// picture with no name). It shows a reward of the catalogue: the first check-in day's, or the one named.
class RewardPopupOption : public presentation_test::PresentationWorld {
protected:
    void SetUp() override {
        PresentationWorld::SetUp();
        content::RegisterEndOfLevelPopups();  // as the game does, before the popup canvas is built
        StartManagersWithStandInScenes();
        ASSERT_NE(ui, nullptr);
    }
};

// Takes the whole path of the command line: the step registers its options, the parser fills them,
// configure checks them and start opens the popup. That order is required, since configure and
// start work on what was parsed.
TEST_F(RewardPopupOption, OpensTheRewardPopupWithARewardOfTheCatalogue) {
    for (const auto& [option, reward] :
         {std::pair{"reward", TheEnumManager::REWARD::check_in_d1_gem},
          std::pair{"reward:unlock_gun_ak47", TheEnumManager::REWARD::unlock_gun_ak47}}) {
        SCOPED_TRACE(option);
        const RewardData* expected = TheDataManager::Instance()->GetReward(reward);
        ASSERT_NE(expected, nullptr);
        // A new step and parser for each round, so the option of the first cannot carry over into
        // the second.
        content::StartupStep step = content::PresentationStep();
        CLI::App cli;
        step.addOptions(cli);
        // argv below only points into this string, so it has to be a named variable that lives
        // until parsing is done.
        const std::string arg = std::string("--popup=") + option;
        const char* argv[] = {"lastline", arg.c_str()};
        ASSERT_NO_THROW(cli.parse(2, argv));
        ASSERT_EQ(step.configure({}), "");
        step.start(*world);
        Step(3);
        ASSERT_TRUE(ui->isShowing(POP_UP::reward));
        const VictoryReward* popup = VictoryReward::Instance();
        ASSERT_NE(popup, nullptr);
        // Pointers are compared, not contents: the popup must show the catalogue's own entry.
        EXPECT_EQ(popup->REWARD, expected);
        EXPECT_EQ(popup->imaIcon, expected->sprIcon);
        EXPECT_EQ(popup->txtContent, expected->strContent);
        ui->HidePopup(POP_UP::reward);
        // Gives the hidden popup 40 frames, about two thirds of a second at 60 a second, before
        // the next round shows it again.
        Step(40);
    }
}

}  // namespace
