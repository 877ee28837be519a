// Scene changes, popups, the letterbox fit and the links of the scene and popup manager, on the real popup
// canvas the content builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/core/GameServices.hpp"
#include "game/screens/Loading.hpp"
#include "game/screens/Note.hpp"
#include "game/screens/Setting.hpp"
#include "game/services/MusicManager.hpp"
#include "game/services/PresentationWorld.hpp"
#include "game/services/StepTutorial.hpp"
#include "game/services/TheSoundManager.hpp"
#include "game/services/TheTutorialManager.hpp"
#include "game/services/TheUiManager.hpp"

namespace {

using POP_UP = TheUiManager::POP_UP;
using SCENE = TheUiManager::SCENE;

class UiManagerTest : public presentation_test::PresentationWorld {
protected:
    void SetUp() override {
        PresentationWorld::SetUp();
        StartManagersWithStandInScenes();
        ASSERT_NE(ui, nullptr);
        spy.events.clear();
    }
    engine::GameObject* Popup(POP_UP p) { return ui->LIST_POP_UP[static_cast<size_t>(p)].objPopup; }
    // The scene's camera, freshly fitted.
    engine::Camera* FitTo(int w, int h) {
        engine::Input::SetScreenSize(w, h);
        engine::Camera* cam = engine::Camera::main();
        ui->SetCameraForPopupCanvas(cam);
        return cam;
    }
};

TEST_F(UiManagerTest, ListHoldsThirteenPopupsInOrderOnOnePersistentCanvas) {
    ASSERT_EQ(ui->iTotalPopup, 13);
    for (int i = 0; i < 13; ++i) {
        const auto& entry = ui->LIST_POP_UP[static_cast<size_t>(i)];
        EXPECT_EQ(static_cast<int>(entry.ePopup), i);
        ASSERT_NE(entry.objPopup, nullptr);
        EXPECT_EQ(&entry.objPopup->transform().parent()->gameObject(), &ui->m_CanvasOfPopup->gameObject());
        EXPECT_FALSE(entry.objPopup->activeSelf()) << TheEnumManager::ToName(entry.ePopup);
    }
    EXPECT_TRUE(ui->gameObject().persistent());
}

TEST_F(UiManagerTest, GameplayPopupsAreRefusedOutsideGameplayWithoutAnEvent) {
    for (POP_UP p : {POP_UP::pause, POP_UP::victory, POP_UP::gameover}) {
        ui->ShowPopup(p);
        EXPECT_FALSE(ui->isShowing(p)) << TheEnumManager::ToName(p);
    }
    EXPECT_TRUE(spy.events.empty());
    ui->CURRENT_SCENE = SCENE::Gameplay;
    ui->ShowPopup(POP_UP::pause);
    EXPECT_TRUE(ui->isShowing(POP_UP::pause));
    EXPECT_EQ(spy.events, std::vector<std::string>{"show:pause"});
}

TEST_F(UiManagerTest, ShowHideAndHideAllFollowTheEventRules) {
    ui->ShowPopup(POP_UP::loading);
    EXPECT_TRUE(ui->isShowing(POP_UP::loading));
    EXPECT_FALSE(ui->isShowing()) << "the cover alone is no popup";
    ui->ShowPopup(POP_UP::setting);
    ui->ShowPopup(POP_UP::note);
    EXPECT_TRUE(ui->isShowing());
    ui->HidePopup(POP_UP::note);
    ui->HidePopup(POP_UP::loading);
    EXPECT_EQ(spy.events, (std::vector<std::string>{"show:setting", "show:note", "hide:note"}));

    ui->ShowPopup(POP_UP::loading);
    ui->ShowPopup(POP_UP::about_us);
    spy.events.clear();
    ui->HideAll();
    EXPECT_TRUE(spy.events.empty());
    EXPECT_FALSE(ui->isShowing());
    EXPECT_TRUE(ui->isShowing(POP_UP::loading)) << "HideAll leaves the cover";
}

TEST_F(UiManagerTest, ShownPopupGoesOnTopAndAboveTheCoverWhileItIsUp) {
    ui->ShowPopup(POP_UP::note);
    EXPECT_EQ(Popup(POP_UP::note)->transform().GetSiblingIndex(), 12);
    ui->ShowPopup(POP_UP::loading);
    ui->ShowPopup(POP_UP::setting);
    EXPECT_EQ(Popup(POP_UP::setting)->transform().GetSiblingIndex(), 12);
    EXPECT_GT(Popup(POP_UP::setting)->transform().GetSiblingIndex(),
              Popup(POP_UP::loading)->transform().GetSiblingIndex());
}

TEST_F(UiManagerTest, IsShowingReadsTheHierarchy) {
    ui->ShowPopup(POP_UP::rate);
    ui->m_CanvasOfPopup->gameObject().SetActive(false);
    EXPECT_FALSE(ui->isShowing(POP_UP::rate));
    EXPECT_FALSE(ui->isShowing());
    ui->m_CanvasOfPopup->gameObject().SetActive(true);
    EXPECT_TRUE(ui->isShowing(POP_UP::rate));
}

struct LetterboxCase {
    int w = 0, h = 0;
    engine::RectF expected;
    bool bars = false;
};

TEST_F(UiManagerTest, LetterboxFitsSixteenByNineAndMakesOneBlackCameraPerScene) {
    world->LoadSceneNow("Gameplay");
    Step();
    const LetterboxCase cases[] = {
        {1920, 1080, {0, 0, 1, 1}, false},
        {1280, 720, {0, 0, 1, 1}, false},
        {1024, 768, {0, 0.125f, 1, 0.75f}, true},               // 4:3: bars top and bottom
        {2560, 1080, {0.125f, 0, 0.75f, 1}, true},              // 21:9: bars left and right
        {1080, 1920, {0, 0.341796875f, 1, 0.31640625f}, true},  // 9:16 (a phone held upright)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::RectF r = TheUiManager::LetterboxViewport(static_cast<float>(c.w), static_cast<float>(c.h));
        EXPECT_NEAR(r.x, c.expected.x, 1e-6);
        EXPECT_NEAR(r.y, c.expected.y, 1e-6);
        EXPECT_NEAR(r.w, c.expected.w, 1e-6);
        EXPECT_NEAR(r.h, c.expected.h, 1e-6);
    }
    // Exactly 16:9 makes no background camera.
    engine::Camera* cam = FitTo(1920, 1080);
    EXPECT_EQ(CountNamed("BlackCamera"), 0);
    EXPECT_EQ(ui->m_CanvasOfPopup->worldCamera, cam);
    EXPECT_EQ(ui->m_CanvasOfPopup->renderMode, engine::Canvas::RenderMode::CameraSpace);
    EXPECT_EQ(ui->m_CanvasOfPopup->sortingOrder, 200);
    // Any other shape: bars, and one black camera however often the canvas is fitted.
    for (int i = 0; i < 3; ++i) {
        FitTo(1024, 768);
        FitTo(2560, 1080);
    }
    Step();
    EXPECT_EQ(CountNamed("BlackCamera"), 1);
    EXPECT_FLOAT_EQ(cam->rect.x, 0.125f);
    // The next scene gets its own.
    world->LoadSceneNow("LevelSelection");
    Step();
    EXPECT_EQ(CountNamed("BlackCamera"), 0);
    FitTo(1080, 1920);
    FitTo(1080, 1920);
    Step();
    EXPECT_EQ(CountNamed("BlackCamera"), 1);
}

TEST_F(UiManagerTest, SceneChangeFromPauseFadesLoadsOnceAndEndsAtTimeScaleOne) {
    ui->CURRENT_SCENE = SCENE::Gameplay;
    ui->ShowPopup(POP_UP::pause);
    engine::Time::SetTimeScale(0);
    spy.events.clear();

    ui->LoadScene(SCENE::LevelSelection);
    EXPECT_TRUE(ui->bLoadingScene);
    EXPECT_EQ(ui->CURRENT_SCENE, SCENE::LevelSelection) << "the requested scene is current at once";
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ui->LoadScene(SCENE::Gameplay);  // ignored: a change is under way
    EXPECT_EQ(ui->CURRENT_SCENE, SCENE::LevelSelection);

    // The cover is fading to black over the old scene.
    ASSERT_NE(Loading::Instance(), nullptr);
    EXPECT_EQ(Loading::Instance()->eFace, Loading::FADE::fade_in);
    StepSeconds(0.45f);
    EXPECT_EQ(world->activeScene(), "");
    EXPECT_TRUE(ui->isShowing(POP_UP::pause)) << "popups are hidden only when the scene goes";
    StepSeconds(0.3f);
    EXPECT_EQ(world->activeScene(), "LevelSelection");
    EXPECT_EQ(builds["LevelSelection"], 1);
    EXPECT_EQ(builds["Gameplay"], 0);
    EXPECT_FALSE(ui->bLoadingScene);
    EXPECT_EQ(Loading::Instance()->eFace, Loading::FADE::face_out);
    EXPECT_TRUE(ui->isShowing(POP_UP::loading)) << "the cover stays up, transparent";
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(std::count(spy.events.begin(), spy.events.end(), "scene"), 1);

    // The manager is free again for the next change.
    ui->LoadScene(SCENE::Gameplay);
    StepSeconds(0.8f);
    EXPECT_EQ(builds["Gameplay"], 1);
}

TEST_F(UiManagerTest, UnregisteredSceneIsOneLogLineAndNoChange) {
    std::optional<SCENE> missing;
    for (SCENE s : {SCENE::Weapon, SCENE::Upgrade})
        if (!engine::World::IsSceneRegistered(TheUiManager::SceneName(s))) missing = s;
    if (!missing) GTEST_SKIP() << "every scene is built into the game";
    engine::LogCapture log;
    ui->LoadScene(*missing);
    EXPECT_FALSE(ui->bLoadingScene);
    EXPECT_EQ(ui->CURRENT_SCENE, SCENE::Menu);
    EXPECT_FALSE(ui->isShowing(POP_UP::loading));
    EXPECT_TRUE(log.Contains({"not registered"}));
    ui->LoadScene(SCENE::LevelSelection);
    StepSeconds(0.8f);
    EXPECT_EQ(world->activeScene(), "LevelSelection");
}

TEST_F(UiManagerTest, DelayedPopupWaitsWhileTheGameIsPausedAndDiesWithTheScene) {
    ui->CURRENT_SCENE = SCENE::Gameplay;
    engine::Time::SetTimeScale(0);
    ui->ShowPopup(POP_UP::note, 0.5f);
    StepSeconds(2);
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    engine::Time::SetTimeScale(1);
    StepSeconds(0.4f);
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    StepSeconds(0.2f);
    EXPECT_TRUE(ui->isShowing(POP_UP::note));

    // A delayed popup asked for by a scene that is left never shows.
    ui->HidePopup(POP_UP::note);
    ui->ShowPopup(POP_UP::victory, 2.0f);
    ui->LoadScene(SCENE::Gameplay);
    StepSeconds(3);
    EXPECT_FALSE(ui->isShowing(POP_UP::victory));
}

TEST_F(UiManagerTest, FadeRunsInGameTimeFromItsStartColour) {
    Loading* cover = Loading::Instance();
    ASSERT_EQ(cover, nullptr) << "the cover wakes when it is first shown";
    ui->ShowPopup(POP_UP::loading);
    cover = Loading::Instance();
    ASSERT_NE(cover, nullptr);
    cover->clCurrentColor.a = 0.7f;
    cover->Setup(Loading::FADE::fade_in);
    EXPECT_FLOAT_EQ(cover->clCurrentColor.a, 0);
    StepSeconds(0.5f);
    EXPECT_NEAR(cover->clCurrentColor.a, 0.5f, 0.02f);
    engine::Time::SetTimeScale(0);
    StepSeconds(1);
    EXPECT_NEAR(cover->clCurrentColor.a, 0.5f, 0.02f) << "a paused game holds the fade";
    engine::Time::SetTimeScale(1);
    StepSeconds(1);
    EXPECT_FALSE(cover->bAllowAnimation);
    // The image keeps the colour of the start of the last frame: a trace short of black.
    EXPECT_LT(cover->imaLoading->color.a, 1);
    EXPECT_GT(cover->imaLoading->color.a, 0.95f);

    cover->Setup(Loading::FADE::face_out);
    EXPECT_FLOAT_EQ(cover->clCurrentColor.a, 1);
    EXPECT_FLOAT_EQ(cover->imaLoading->color.a, 1);
    StepSeconds(1.2f);
    EXPECT_FALSE(cover->bAllowAnimation);
    EXPECT_LT(cover->imaLoading->color.a, 0.05f);
    EXPECT_FALSE(cover->imaLoading->raycastTarget);
}

TEST_F(UiManagerTest, ReportEmailLinkIsExact) {
    EXPECT_EQ(TheUiManager::ReportEmailLink("Last Line", "0.1.0", "bugs@lastline.example.org"),
              "mailto:bugs@lastline.example.org?subject=[Android]-Last Line[-ver0.1.0]  Bug Report"
              "&body=Hi Developer, \n ...");
    ui->ReportEmail();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "mailto:bugs@lastline.example.org?subject=[Android]-Last Line[-ver" +
                             engine::Platform::Version() + "]  Bug Report&body=Hi Developer, \n ...");
}

TEST_F(UiManagerTest, OnlyWebAndMailLinksReachThePlatform) {
    const std::pair<const char*, bool> links[] = {
        {"https://lastline.example.org/rate", true},
        {"http://lastline.example.org", true},
        {"HTTPS://LASTLINE.EXAMPLE.ORG", true},
        {"mailto:bugs@lastline.example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"market://details?id=x", false},
        {"", false},
        {"lastline.example.org", false},
    };
    for (const auto& [link, allowed] : links) {
        opened.clear();
        ui->LoadLink(link);
        EXPECT_EQ(opened.size(), allowed ? 1u : 0u) << link;
    }
}

TEST_F(UiManagerTest, ResetGameEndsOnTheMenu) {
    int menuBuilds = 0;
    engine::World::RegisterScene("Menu", [&](engine::World&) { ++menuBuilds; });
    TheDataManager::Instance()->thisPlayerData.iGem = 999;
    TheDataManager::Instance()->ResetGame();
    StepSeconds(0.8f);
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_EQ(world->activeScene(), "Menu");
    content::RegisterMenuContent();
}

}  // namespace

namespace {

// The popup canvas goes with the scene and popup manager's object; whatever was reached through an Instance on it
// must read empty from that moment, not only once the removal has run at the end of the frame.
TEST_F(UiManagerTest, EveryInstanceOnThePopupCanvasReadsEmptyFromTheDestroy) {
    for (POP_UP p : {POP_UP::note, POP_UP::loading})
        ui->ShowPopup(p);  // a popup wakes when it first shows
    ASSERT_NE(Note::Instance(), nullptr);
    ASSERT_NE(Loading::Instance(), nullptr);
    engine::Destroy(&ui->gameObject());
    EXPECT_EQ(TheUiManager::Instance(), nullptr);
    EXPECT_EQ(Note::Instance(), nullptr);
    EXPECT_EQ(Loading::Instance(), nullptr);
    Services().ShowPopup(POP_UP::note);  // no manager: the live services answer quietly
    Services().SetNote("no_gem");
    Step();
}

}  // namespace

namespace {

// A window changes shape under a running scene (a resize, F11 into or out of fullscreen): the picture must fill
// the largest 16:9 area of the new drawable, never keep the bars of the old one.
TEST_F(UiManagerTest, TheLetterboxFollowsTheDrawableOnEveryModeChange) {
    struct Case {
        int startW, startH;  // the window the scene started in
        int w, h;            // after the change
    };
    const Case cases[] = {
        {960, 720, 1280, 720},     // a 4:3 window, then fullscreen on a 16:9 screen
        {1260, 540, 1920, 1080},   // a 21:9-ish window, then fullscreen
        {1280, 720, 1024, 768},    // out of fullscreen into a 4:3 window
        {1920, 1080, 2560, 1080},  // fullscreen on a 21:9 screen
        {2560, 1080, 1280, 720},   // and back into a 16:9 window
        {1024, 768, 1024, 768},    // no change at all
    };
    world->LoadSceneNow("Gameplay");
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startW) + "x" + std::to_string(c.startH) + " -> " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        engine::Camera* cam = FitTo(c.startW, c.startH);
        engine::Input::SetScreenSize(c.w, c.h);
        Step();
        const engine::RectF px = cam->PixelRect();
        const float wantW = std::min(static_cast<float>(c.w), std::round(static_cast<float>(c.h) * 16 / 9));
        const float wantH = std::min(static_cast<float>(c.h), std::round(static_cast<float>(c.w) * 9 / 16));
        EXPECT_NEAR(px.w, wantW, 1.0f);
        EXPECT_NEAR(px.h, wantH, 1.0f);
        EXPECT_NEAR(px.x, (static_cast<float>(c.w) - wantW) / 2, 1.0f) << "centred";
        EXPECT_NEAR(px.y, (static_cast<float>(c.h) - wantH) / 2, 1.0f);
        if (c.w * 9 != c.h * 16) {
            EXPECT_EQ(CountNamed("BlackCamera"), 1) << "the bars are black";
        }
    }
}

// Escape, the phone's back key, taps the back button of the popup on top, and only of that one. The check-in
// (closing it uses up the day), the reward, victory and game-over popups stay.
TEST_F(UiManagerTest, EscapeClosesOnlyTheTopmostPopupThatHasAWayBack) {
    ui->CURRENT_SCENE = SCENE::Gameplay;  // so the pause, victory and game-over popups may show
    struct Case {
        POP_UP popup;
        bool closes;
    };
    const Case cases[] = {
        {POP_UP::setting, true},  {POP_UP::pause, true},          {POP_UP::note, true},      {POP_UP::about_us, true},
        {POP_UP::rate, true},     {POP_UP::wallet_connect, true}, {POP_UP::check_in, false}, {POP_UP::reward, false},
        {POP_UP::victory, false}, {POP_UP::gameover, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TheEnumManager::ToName(c.popup)));
        ui->ShowPopup(c.popup);
        Step();
        Sounds();
        input->KeyTap(engine::Key::Escape);
        Step(2);
        EXPECT_EQ(ui->isShowing(c.popup), !c.closes);
        if (c.closes) {
            EXPECT_FALSE(Sounds().empty()) << "the back button's own sound";
        }
        ui->HideAll();
        Step();
    }
    // Two popups up: one press closes the top one only.
    ui->ShowPopup(POP_UP::setting);
    ui->ShowPopup(POP_UP::about_us);
    Step();
    input->KeyTap(engine::Key::Escape);
    Step(2);
    EXPECT_FALSE(ui->isShowing(POP_UP::about_us));
    EXPECT_TRUE(ui->isShowing(POP_UP::setting));
    // Under a popup the back key must not close, nothing goes: the settings over the check-in stay too once
    // the settings are gone and the check-in is on top.
    ui->HideAll();
    ui->ShowPopup(POP_UP::check_in);
    ui->ShowPopup(POP_UP::setting);
    Step();
    for (int i = 0; i < 2; ++i) {
        input->KeyTap(engine::Key::Escape);
        Step(2);
    }
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
    EXPECT_TRUE(ui->isShowing(POP_UP::check_in));
}

TEST_F(UiManagerTest, EscapeDoesNothingWhileATutorialStepWaits) {
    TheTutorialManager* tutorial = TheTutorialManager::Instance();
    if (!tutorial) {
        tutorial = world->CreateObject("TheTutorialManager")->AddComponent<TheTutorialManager>();
        Step();
    }
    ASSERT_EQ(TheTutorialManager::Instance(), tutorial);
    ui->ShowPopup(POP_UP::setting);
    Step();
    // A step shows (parked on an inactive object, so it draws and runs nothing of its own).
    engine::GameObject* stepObj = world->CreateObject("Step");
    stepObj->SetActive(false);
    tutorial->CURRENT_STEP_TUTORIAL = stepObj->AddComponent<StepTutorial>();
    input->KeyTap(engine::Key::Escape);
    Step(2);
    EXPECT_TRUE(ui->isShowing(POP_UP::setting));
    tutorial->CURRENT_STEP_TUTORIAL = nullptr;
    input->KeyTap(engine::Key::Escape);
    Step(2);
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
}

// OFF reads without colour: the switches' glyphs are crossed out.
TEST_F(UiManagerTest, MutedSwitchesShowCrossedOutIcons) {
    engine::Graphics graphics(std::make_unique<engine::NullRenderBackend>());  // so that sprites load
    Setting* setting = Popup(POP_UP::setting)->GetComponent<Setting>();
    ASSERT_TRUE(setting && setting->imaMusicIcon && setting->imaSoundIcon);
    ui->ShowPopup(POP_UP::setting);
    Step();
    auto name = [](const engine::Image* i) { return i->sprite ? i->sprite->name : std::string("(none)"); };
    const bool musicWasMuted = MusicManager::Instance()->Mute();
    setting->buMusic->Click();
    setting->buSound->Click();
    const bool musicMuted = MusicManager::Instance()->Mute(), soundMuted = TheSoundManager::Instance()->Mute();
    EXPECT_NE(musicMuted, musicWasMuted);
    EXPECT_EQ(name(setting->imaMusicIcon), musicMuted ? "sprites/ui/icons/music_off" : "sprites/ui/icons/music_on");
    EXPECT_EQ(name(setting->imaSoundIcon), soundMuted ? "sprites/ui/icons/sound_off" : "sprites/ui/icons/sound_on");
    setting->buMusic->Click();
    EXPECT_EQ(name(setting->imaMusicIcon), musicWasMuted ? "sprites/ui/icons/music_off" : "sprites/ui/icons/music_on");
}

}  // namespace
