// The victory, reward and game-over popups: the star count-up in real time, what is recorded, the gems taken.
#include <cmath>
#include <map>

#include "game/arsenal/ArsenalWorld.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/RewardData.hpp"
#include "game/screens/GameOver.hpp"
#include "game/screens/Victory.hpp"
#include "game/screens/VictoryReward.hpp"

namespace arsenal_test {
namespace {

using P = TheUiManager::POP_UP;
using R = TheEnumManager::REWARD;
using DIFF = TheEnumManager::DIFFICUFT;

// The popups are objects whose show and hide just switch them, as the popup manager does; the reward popup is
// opened and filled as the live services do; each sound is logged with the real time since the win.
class EndOfLevelServices : public data_test::DataServices {
public:
    // SetUp fills this map. A kind that is not in it is still passed on to the base class, but
    // there is no object to switch.
    std::map<P, engine::GameObject*> popups;
    std::vector<std::string> timedSounds;  // "<sound>@<hundredths of a second since the win>"
    // Win sets this just before it shows the victory popup. It stays 0 in a test that never calls
    // Win, so the stamps there are not times since a win.
    double shownAt = 0;

    // The stamp uses unscaled time because Win sets the time scale to 0, where a scaled clock
    // would stand still. A sound played 1.5 s after the win is logged as "<sound>@150"; lround
    // takes the nearest hundredth, so a frame at 1.497 s gives 150 too.
    void PlaySound(std::string_view s) override {
        DataServices::PlaySound(s);
        timedSounds.push_back(std::string(s) + "@" +
                              std::to_string(std::lround((engine::Time::unscaledTime() - shownAt) * 100)));
    }
    void ShowPopup(P p) override {
        DataServices::ShowPopup(p);
        // The count comes first because indexing the map with an absent kind would insert a null
        // pointer and then call SetActive through it.
        if (popups.count(p)) popups[p]->SetActive(true);
    }
    void HidePopup(P p) override {
        DataServices::HidePopup(p);
        if (popups.count(p)) popups[p]->SetActive(false);
    }
    // The ShowPopup call is the override above, so the popup object is switched on before
    // SetReward fills it. The address of the table entry itself is passed, which lets the tests
    // compare REWARD with what GetReward returns.
    void ShowReward(RewardData& r) override {
        DataServices::ShowReward(r);
        ShowPopup(P::reward);
        VictoryReward::SetReward(&r);
    }
};

class EndOfLevelTest : public ArsenalWorld {
protected:
    void SetUp() override {
        ArsenalWorld::SetUp();
        // Each popup is switched off inside the build bracket and gets its component afterwards,
        // so a test's first ShowPopup or SetActive(true) is also the popup's first showing.
        auto popup = [&](P kind, const char* name) {
            world->BeginBuild();
            engine::GameObject* obj = world->CreateObject(name);
            obj->SetActive(false);
            world->EndBuild();
            endServices.popups[kind] = obj;
            return obj;
        };
        engine::GameObject* v = popup(P::victory, "Victory");
        victory = v->AddComponent<Victory>();
        for (int i = 0; i < 3; ++i)
            victory->LIST_STAR.push_back(world->CreateObject("star", v));
        victory->buContinue = world->CreateObject("continue", v);
        victory->buRate = world->CreateObject("rate", v);
        reward = popup(P::reward, "Reward")->AddComponent<VictoryReward>();
        gameover = popup(P::gameover, "Gameover")->AddComponent<Gameover>();
        // The order of the names matters: the buttons are fetched below by child index, so replay
        // must be created first, map second and shop third.
        for (const char* n : {"replay", "map", "shop"})
            world->CreateObject(n, popups[P::gameover]);
        gameover->buReplay = &popups[P::gameover]->transform().GetChild(0)->gameObject();
        gameover->buLevelSelection = &popups[P::gameover]->transform().GetChild(1)->gameObject();
        gameover->buShop = &popups[P::gameover]->transform().GetChild(2)->gameObject();
        // The event is static and outlives the fixture, so TearDown has to take this subscription
        // back; otherwise a later test would call into a destroyed object.
        TheEventManager::OnUpdatedBoard.Subscribe(this, &EndOfLevelTest::OnBoard);
    }
    void TearDown() override {
        TheEventManager::OnUpdatedBoard.Unsubscribe(this, &EndOfLevelTest::OnBoard);
        ArsenalWorld::TearDown();
    }
    void OnBoard() { ++boards; }
    // The level counts from 0, so Win(4, ...) is a win of "LEVEL 5". The logs are cleared and the
    // start time is taken before the popup is shown, because showing it already plays the victory
    // music and the board sound stamped @0.
    void Win(int level, DIFF difficulty) {
        record().iCurrentLevel = level;
        record().CURRENT_DIFFICUFT = difficulty;
        engine::Time::SetTimeScale(0);  // as behind every popup in a level
        endServices.timedSounds.clear();
        endServices.music.clear();
        endServices.shownAt = engine::Time::unscaledTime();
        endServices.ShowPopup(P::victory);
    }
    int StarsShown() const {
        int n = 0;
        for (auto* s : victory->LIST_STAR)
            n += s->activeSelf();
        return n;
    }

    EndOfLevelServices endServices;  // over the data world's, for the test
    // These references are views into endServices, so it must stay declared above them. Clearing
    // one here, as with scenes.clear(), clears the service's own log.
    std::map<P, engine::GameObject*>& popups = endServices.popups;
    std::vector<std::string>& timedSounds = endServices.timedSounds;
    std::vector<std::string>& music = endServices.music;
    std::vector<GameServices::SCENE>& scenes = endServices.scenes;
    Victory* victory = nullptr;
    VictoryReward* reward = nullptr;
    Gameover* gameover = nullptr;
    int boards = 0;
};

TEST_F(EndOfLevelTest, ANightmareWinCountsThreeStarsInRealTimeAndOffersItsGems) {
    BuildScene();
    // Four recorded wins leave index 4 without an entry, so the 3 stars found there later can only
    // come from this win.
    record().LIST_STAR = {1, 1, 1, 1};
    Win(4, DIFF::nightmare);  // the fifth level, won for the first time
    EXPECT_EQ(music, std::vector<std::string>{"victory"});
    EXPECT_EQ(victory->txtLevel, "LEVEL 5");
    EXPECT_EQ(record().GetStar(4), 3);  // recorded before the first pause
    EXPECT_EQ(victory->colorOfContinue, Victory::kGrey);
    EXPECT_EQ(StarsShown(), 0);
    // The steps straddle the moments a star appears: none at 0.98 s, one at 1.02 s, two at 1.52 s
    // and three at 2.02 s.
    StepSeconds(0.98f);
    EXPECT_EQ(StarsShown(), 0);
    StepSeconds(0.04f);
    EXPECT_EQ(StarsShown(), 1);
    StepSeconds(0.5f);
    EXPECT_EQ(StarsShown(), 2);
    StepSeconds(0.5f);
    EXPECT_EQ(StarsShown(), 3);
    const std::vector<std::string> expected = {"ui_wood_board@0", "sfx_gun_ak@100", "sfx_gun_ar15@150",
                                               "sfx_gun_shotgun@200"};
    // The loop reads four entries, so fewer must end the test here. Further sounds may follow
    // without failing it.
    ASSERT_GE(timedSounds.size(), 4u);
    // The name before '@' must match exactly, while the time may be off by 2 hundredths, since a
    // sound can only start on a frame.
    for (size_t i = 0; i < 4; ++i) {
        const auto at = timedSounds[i].find('@');
        EXPECT_EQ(timedSounds[i].substr(0, at), expected[i].substr(0, expected[i].find('@')));
        EXPECT_NEAR(std::stoi(timedSounds[i].substr(at + 1)), std::stoi(expected[i].substr(expected[i].find('@') + 1)),
                    2);
    }
    // Continue is dead until the count-up ends, then opens the level map.
    victory->SetButton(victory->buContinue);
    EXPECT_TRUE(scenes.empty());
    // This brings the time since the win to about 2.62 s, past the end of the three-star count-up.
    StepSeconds(0.6f);
    EXPECT_EQ(victory->colorOfContinue, (engine::Color{1, 1, 1, 1}));
    ASSERT_TRUE(popups[P::reward]->activeSelf());
    RewardData* offered = data->GetReward(R::victory_gem_nightmate);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(reward->REWARD, offered);
    EXPECT_EQ(reward->imaIcon, offered->sprIcon);
    const RewardData::LevelResult level = VictoryReward::LevelJustPlayed();
    EXPECT_EQ(
        reward->txtContent,
        "Get +" + std::to_string(offered->GetVictoryGem(level.fDefenseFactor, level.iTotalZombieHp)) + " gems now! ");
    // SetButton is called directly, so the reward popup that is still open does not stand in the
    // way of Continue here.
    victory->SetButton(victory->buContinue);
    EXPECT_EQ(scenes, std::vector<GameServices::SCENE>{GameServices::SCENE::LevelSelection});
    EXPECT_EQ(music.back(), "shop");
}

TEST_F(EndOfLevelTest, TheRecordKeepsTheBestWinAndDebugModeRecordsNothing) {
    BuildScene();
    record().LIST_STAR = {3, 2};
    Win(0, DIFF::easy);
    StepSeconds(2.2f);
    EXPECT_EQ(StarsShown(), 1);
    EXPECT_EQ(record().GetStar(0), 3);
    // Win shows the popup by switching it on, so it has to be off before the second win.
    popups[P::victory]->SetActive(false);

    data->eMode = TheDataManager::MODE::Debug;
    Win(2, DIFF::nightmare);
    StepSeconds(2.6f);
    EXPECT_EQ(StarsShown(), 3);  // the stars still animate
    // Level index 2 would have added a third entry; the list keeps its two.
    EXPECT_EQ(record().LIST_STAR, (std::vector<int>{3, 2}));
}

TEST_F(EndOfLevelTest, HidingTheVictoryPopupStopsTheCountUpAndSaves) {
    BuildScene();
    Win(0, DIFF::normal);
    // At 1.2 s the first star is out and the second, due at 1.5 s, is still to come, so the popup
    // is hidden in the middle of the count.
    StepSeconds(1.2f);
    EXPECT_EQ(StarsShown(), 1);
    popups[P::victory]->SetActive(false);
    StepSeconds(3);
    EXPECT_FALSE(popups[P::reward]->activeSelf());
    // Two stars are on disk though only one was shown: the record follows the difficulty won, not
    // how far the animation got.
    EXPECT_EQ(OnDisk().GetStar(0), 2);
}

TEST_F(EndOfLevelTest, TakingTheVictoryGemsAddsThemSavesAndRefreshesTheBoards) {
    BuildScene();
    // With a total of 200, for example, 50 is taken off and 150 / 200 leaves the factor 0.75
    // expected below.
    arsenal.soldier->DEFENSE_MANAGER.Reduce(arsenal.soldier->DEFENSE_MANAGER.fTotalDefense / 4);
    Win(0, DIFF::easy);
    StepSeconds(2.2f);
    ASSERT_TRUE(popups[P::reward]->activeSelf());
    RewardData* offered = data->GetReward(R::victory_gem_easy);
    // Three quarters of the defense standing pays three quarters of the defense part (no level here, so no
    // zombie HP).
    const RewardData::LevelResult level = VictoryReward::LevelJustPlayed();
    EXPECT_FLOAT_EQ(level.fDefenseFactor, 0.75f);
    EXPECT_EQ(level.iTotalZombieHp, 0);
    const int gems = offered->GetVictoryGem(level.fDefenseFactor, level.iTotalZombieHp);
    // The entry's own method must agree with the static formula fed with the same factor, zombie
    // HP and the entry's iValue.
    EXPECT_EQ(gems, RewardData::VictoryGem(0.75f, 0, offered->iValue));
    const int before = record().iGem;
    reward->Receive();
    reward->Receive();  // a second tap before the popup is gone pays nothing more
    EXPECT_EQ(record().iGem, before + gems);
    EXPECT_EQ(OnDisk().iGem, before + gems);
    EXPECT_FALSE(popups[P::reward]->activeSelf());
    // One refresh for two Receive calls: the second call neither pays nor announces anything.
    EXPECT_EQ(boards, 1);
}

// From the keyboard: Return takes the gems, Continue waits for the reward popup to go and for the count-up
// (and is not the press that took the gems), and game over replays on Return.
TEST_F(EndOfLevelTest, TheKeysTakeTheGemsContinueReplayAndLeave) {
    using engine::Key;
    BuildScene();
    Win(0, DIFF::easy);
    StepSeconds(1);
    input->KeyTap(Key::Return);  // during the count-up: Continue is dead
    Step(2);
    EXPECT_TRUE(scenes.empty());
    StepSeconds(1.5f);
    ASSERT_TRUE(popups[P::reward]->activeSelf());
    const int before = record().iGem;
    // Space takes the gems here and Return continues afterwards, so both keys are seen to work as
    // the confirming press.
    input->KeyTap(Key::Space);
    Step(2);
    EXPECT_FALSE(popups[P::reward]->activeSelf());
    EXPECT_GT(record().iGem, before);
    EXPECT_TRUE(scenes.empty()) << "the press that took the gems does not also continue";
    input->KeyTap(Key::Return);
    Step(2);
    EXPECT_EQ(scenes, std::vector<GameServices::SCENE>{GameServices::SCENE::LevelSelection});

    // The victory popup goes first so that its Continue cannot answer the next Return, and the
    // scene log is emptied of the LevelSelection entry from above.
    endServices.HidePopup(P::victory);
    scenes.clear();
    endServices.ShowPopup(P::gameover);
    Step();
    input->KeyTap(Key::Return);
    Step(2);
    EXPECT_EQ(scenes, std::vector<GameServices::SCENE>{GameServices::SCENE::Gameplay});
}

TEST_F(EndOfLevelTest, UnlockingAGunShowsItsUnlockReward) {
    GunData* shotgun = weapons->GetWeapon(TheEnumManager::WEAPON::shotgun);
    // The gun must start locked, or the call below would be no unlocking and the test would prove
    // nothing.
    ASSERT_FALSE(shotgun->bUNLOCKED());
    std::vector<R> announced;
    struct Ears {
        std::vector<R>* out;
        void On(R r) { out->push_back(r); }
    } ears{&announced};
    TheEventManager::OnGetReward.Subscribe(&ears, &Ears::On);
    shotgun->bUNLOCKED(true);
    // The listener lives on this test's stack and the event is static, so it is unsubscribed
    // before the function can end.
    TheEventManager::OnGetReward.Unsubscribe(&ears, &Ears::On);
    EXPECT_TRUE(popups[P::reward]->activeSelf());
    ASSERT_NE(reward->REWARD, nullptr);
    EXPECT_EQ(reward->REWARD->eReward, R::unlock_gun_shotgun);
    // An unlock reward shows its stored text as it is, unlike the victory gems, whose text is
    // built around a computed amount.
    EXPECT_EQ(reward->txtContent, reward->REWARD->strContent);
    EXPECT_EQ(announced, std::vector<R>{R::unlock_gun_shotgun});
}

TEST_F(EndOfLevelTest, GameOverOffersReplayTheMapAndTheMarketplaceNote) {
    popups[P::gameover]->SetActive(true);
    EXPECT_EQ(music, std::vector<std::string>{"gameOver"});
    // Win was not called, so the time part of the stamp means nothing here and only the name is
    // compared.
    EXPECT_EQ(timedSounds.front().substr(0, timedSounds.front().find('@')), "ui_game_over");
    gameover->SetButton(gameover->buReplay);
    gameover->SetButton(gameover->buLevelSelection);
    gameover->SetButton(gameover->buShop);
    // Three presses give two scenes: the shop button loads none and only raises the note checked
    // below.
    EXPECT_EQ(scenes,
              (std::vector<GameServices::SCENE>{GameServices::SCENE::Gameplay, GameServices::SCENE::LevelSelection}));
    EXPECT_EQ(endServices.notes, std::vector<std::string>{"buy_nft"});
}

}  // namespace
}  // namespace arsenal_test
