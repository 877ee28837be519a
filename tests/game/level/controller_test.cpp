// The gameplay controller: its status table, popups and time, the wave label, the boss bar and the freeze key.
#include "LevelTestSupport.hpp"

#include "engine/input/Input.hpp"

namespace {

using level_testing::LevelTest;
using STATUS = MainCode_Gameplay::GAME_STATUS;
using POP_UP = TheUiManager::POP_UP;

// Fixture that starts a five-wave level for each test and counts the win and loss events the
// controller posts. cfg is a member because StartScene takes its address, so the level data lasts
// as long as the test does.
class Controller_ : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        cfg = OneKind(5);
        StartScene(&cfg);
        TheEventManager::OnGameWin.Subscribe(this, &Controller_::Won);
        TheEventManager::OnGameover.Subscribe(this, &Controller_::Lost);
    }
    void TearDown() override {
        // The events are reached through the class and not through this fixture, and each test
        // gets a fixture of its own. A subscription left behind would still name an object that is
        // gone when a later test ends its game.
        TheEventManager::OnGameWin.Unsubscribe(this, &Controller_::Won);
        TheEventManager::OnGameover.Unsubscribe(this, &Controller_::Lost);
        LevelTest::TearDown();
    }
    void Won() { ++wins; }
    void Lost() { ++losses; }
    LevelData cfg;
    int wins = 0, losses = 0;
};

TEST_F(Controller_, StartsPlayingWithTheLevelBuilt) {
    EXPECT_EQ(Controller().eGameStatus, STATUS::playing);
    EXPECT_EQ(Controller().eInputType, MainCode_Gameplay::INPUT_TYPE::shooting);
    // OneKind(5) makes the second number; the first stays 0 until a wave begins.
    EXPECT_EQ(Controller().txtWave, "WAVE: 0/5");
    EXPECT_FALSE(Controller().objLastWaveVisible);
    EXPECT_FALSE(Controller().m_BossHpBar.active);
    EXPECT_EQ(music, (std::vector<std::string>{"gameplay"}));
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

// Each row writes the starting status straight into the field, so no transition runs until
// SetGameStartus is called. The stored status can differ from the requested one: resume is a
// request only, and is kept as playing.
TEST_F(Controller_, StatusTable) {
    struct Case {
        STATUS from, to, stored;
        int wins, losses;
        bool popup;
    } cases[] = {
        {STATUS::playing, STATUS::victory, STATUS::victory, 1, 0, true},
        {STATUS::playing, STATUS::gameover, STATUS::gameover, 0, 1, true},
        {STATUS::pause, STATUS::resume, STATUS::playing, 0, 0, false},
        {STATUS::victory, STATUS::victory, STATUS::victory, 0, 0, false},  // the same value: nothing at all
        {STATUS::gameover, STATUS::gameover, STATUS::gameover, 0, 0, false},
    };
    for (const Case& c : cases) {
        Controller().eGameStatus = c.from;
        // The rows share one scene, so the counters and the popup requests are cleared before each
        // call.
        wins = losses = 0;
        popups->requested.clear();
        Controller().SetGameStartus(c.to);
        EXPECT_EQ(Controller().eGameStatus, c.stored);
        EXPECT_EQ(wins, c.wins);
        EXPECT_EQ(losses, c.losses);
        // The request is checked, not the popup on screen: a victory popup appears only after a
        // delay, and no frame is stepped in this loop.
        EXPECT_EQ(!popups->requested.empty(), c.popup);
    }
}

TEST_F(Controller_, VictoryOpensItsPopupAfterADelayAndThenRestsInPause) {
    Controller().SetGameStartus(STATUS::victory);
    Controller().SetGameStartus(STATUS::victory);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(popups->requested.size(), 1u);
    // The two steps bracket the delay: nothing shows after 1.4 s, the popup is up by 1.6 s, and
    // time runs at full speed until then.
    StepSeconds(1.4f);
    EXPECT_TRUE(popups->showing.empty());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(popups->showing, (std::vector<POP_UP>{POP_UP::victory}));
    EXPECT_EQ(Controller().eGameStatus, STATUS::pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // Only the field is put back. The time scale stays 0, so the seconds stepped below add no game
    // time.
    Controller().eGameStatus = STATUS::playing;
    Controller().SetGameStartus(STATUS::gameover);
    StepSeconds(3.0f);  // time is frozen under the victory popup: the game-over popup waits in game time
    EXPECT_EQ(popups->showing.size(), 1u);
}

// The setting popup opens over the pause popup. Closing it leaves one popup up, so status and time
// must stay paused until that one closes too.
TEST_F(Controller_, StackedPopupsResumeOnlyWhenTheLastCloses) {
    Controller().buPause = engine::FindObject("MainCode_Gameplay");
    Controller().SetButtonUI(Controller().buPause);
    EXPECT_EQ(Controller().eGameStatus, STATUS::pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(sounds, (std::vector<std::string>{"ui_click_next"}));
    Controller().SetButtonUI(Controller().buPause);  // already paused: ignored
    EXPECT_EQ(popups->requested.size(), 1u);
    popups->Show(POP_UP::setting, 0);
    popups->Hide(POP_UP::setting);
    EXPECT_EQ(Controller().eGameStatus, STATUS::pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    popups->Hide(POP_UP::pause);
    EXPECT_EQ(Controller().eGameStatus, STATUS::playing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// While checkRightInput is false a press of the pause button changes nothing. Losing focus pauses
// through the same popup, and losing it again while paused requests no second one.
TEST_F(Controller_, TheTutorialGateAndFocusLoss) {
    Controller().buPause = engine::FindObject("MainCode_Gameplay");
    services.checkRightInput = false;
    Controller().SetButtonUI(Controller().buPause);
    EXPECT_EQ(Controller().eGameStatus, STATUS::playing);
    services.checkRightInput = true;
    Controller().HandleFocusLost();
    EXPECT_EQ(popups->showing, (std::vector<POP_UP>{POP_UP::pause}));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Controller().HandleFocusLost();
    EXPECT_EQ(popups->requested.size(), 1u);
}

TEST_F(Controller_, SupportPanelToggle) {
    engine::GameObject* weapons = world->CreateObject("weapons");
    engine::GameObject* support = world->CreateObject("supports");
    // The support panel starts hidden, so the first press opens it and the second brings the
    // weapons back.
    support->SetActive(false);
    engine::GameObject* button = world->CreateObject("call");
    Controller().PANEL_WEAPON = weapons;
    Controller().PANEL_SUPPORT = support;
    Controller().buCallSupport = button;
    Controller().SetButtonUI(button);
    EXPECT_TRUE(support->activeSelf());
    EXPECT_FALSE(weapons->activeSelf());
    EXPECT_EQ(Controller().txtCallSupport, "2/2");
    Controller().SetButtonUI(button);
    EXPECT_FALSE(support->activeSelf());
    EXPECT_TRUE(weapons->activeSelf());
    EXPECT_EQ(Controller().txtCallSupport, "1/2");
}

// A wave must be killed off before the next pass expects its label. The last-wave sign shows in
// the fifth pass only, and the drum sounds once in the whole level.
TEST_F(Controller_, WaveLabelAndTheLastWave) {
    StrikeStartTarget();
    for (int w = 0; w < 5; ++w) {
        StepSeconds(2.3f);
        EXPECT_EQ(Controller().txtWave, "WAVE: " + std::to_string(w + 1) + "/5");
        EXPECT_EQ(Controller().objLastWaveVisible, w == 4);
        // The wait grows with the wave, from 2.94 s in the first pass to 14.7 s in the fifth,
        // before KillAll clears the field.
        StepSeconds(0.14f * 21 * static_cast<float>(w + 1));
        KillAll();
    }
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_drum"), 1);
    EXPECT_EQ(music.back(), "lastWave");
}

TEST_F(Controller_, SpaceFreezesAndRestoresTimeWithoutTouchingTheStatus) {
    input->KeyTap(engine::Key::Space);
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The key saves the running time scale here before setting it to 0; the second tap puts this
    // value back.
    EXPECT_EQ(Controller().fTimeScale, 1.0f);
    EXPECT_EQ(Controller().eGameStatus, STATUS::playing);
    Step();
    input->KeyTap(engine::Key::Space);
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // Under a popup (time at 0, never saved by the key) the key restores the last saved value.
    Controller().fTimeScale = 0;
    popups->Show(POP_UP::setting, 0);
    Step();
    input->KeyTap(engine::Key::Space);
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Controller().eGameStatus, STATUS::pause);
}

// The bar follows the first argument alone, capped at 1, so 1.7 fills it. The text is shown as
// given, even when it reads above the maximum.
TEST_F(Controller_, HpBarAndTextFromTheDefense) {
    Controller().ShowHpBar(1.7f, "120/100");
    EXPECT_EQ(Controller().imaHpBar, 1.0f);
    EXPECT_EQ(Controller().txtHp, "120/100");
    Controller().ShowHpBar(0.25f, "25/100");
    EXPECT_EQ(Controller().imaHpBar, 0.25f);
}

}  // namespace
