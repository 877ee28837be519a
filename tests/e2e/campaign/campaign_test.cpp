// A new player's game from the menu through the real screens, headless, with pointer input only:
//   - scripted like a player who follows the hand: the check-in and its reward, the map's tutorial (level 1,
//     easy, start), the armory's (a gun, start), the first level's (the barrel, reload, supports), the level
//     played by the level bot, and back on the map with level 2 open;
//   - the campaign bot from a new save winning levels 1 to 6 on easy, which meets the first upgrade bought with
//     stars, a gun unlocked in the armory with its reward popup, and the FN P90's tutorial when it unlocks.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/arsenal/AutoPlay.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/content/levelselection/LevelSelectionScene.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/content/startup/LiveServices.hpp"
#include "game/content/tutorial/TutorialSystem.hpp"
#include "game/content/upgrade/UpgradeScene.hpp"
#include "game/content/weapon/WeaponScene.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/DataWorld.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/screens/ButtonLevel.hpp"
#include "game/screens/CampaignBot.hpp"
#include "game/screens/MainCode_LevelSelection.hpp"
#include "game/screens/MainCode_Weapon.hpp"
#include "game/screens/TrackWeapon.hpp"
#include "game/screens/Victory.hpp"
#include "game/services/StepTutorial.hpp"
#include "game/services/TheTutorialManager.hpp"
#include "game/services/TheUiManager.hpp"
#include "support/ReviewFrame.hpp"
#include "support/UiTaps.hpp"

namespace {

using T = tutorial_kinds::TUTORIAL;
using SCENE = TheUiManager::SCENE;
using POP_UP = TheUiManager::POP_UP;
using E = TheEnumManager;

struct RewardSpy {
    std::vector<E::REWARD> got;
    void On(E::REWARD r) { got.push_back(r); }
    RewardSpy() { TheEventManager::OnGetReward.Subscribe(this, &RewardSpy::On); }
    ~RewardSpy() { TheEventManager::OnGetReward.Unsubscribe(this, &RewardSpy::On); }
    bool Saw(E::REWARD r) const { return std::find(got.begin(), got.end(), r) != got.end(); }
};

class CampaignE2E : public data_test::DataWorld {
protected:
    content::ScopedLiveServices live;  // the real managers answer, as in the game

    void SetUp() override {
        DataWorld::SetUp();
        engine::Random::InitState(7);
        engine::Time::SetTimeScale(1);
        engine::EventSystem::Reset();
        // Pictures with their sizes and animators that play, as in a headless run; the player's path draws the
        // frames it looks at through the software renderer.
        engine::Input::SetScreenSize(1280, 720);
        view.Open(*world);
        // What the start-up registers, in its order.
        content::RegisterMenuContent();
        content::RegisterLevelSelectionContent();
        content::RegisterWeaponContent();
        content::RegisterUpgradeContent();
        content::RegisterTutorialContent();
        content::RegisterGameplayContent();
        world->LoadSceneNow("Menu");
        Step();
        ui = TheUiManager::Instance();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        AutoPlay::enabled = false;
        AutoPlay::onFinished = {};
        CampaignBot::onLine = {};
        CampaignBot::onExit = {};
        DataWorld::TearDown();  // the World first: its renderers go before the Graphics
        view.Close();
        engine::Time::SetTimeScale(1);
    }

    ThePlayerData& Player() { return TheDataManager::Instance()->thisPlayerData; }
    // A campaign bot on a persistent object, as the start-up makes it, reporting into `lines` and `result`.
    CampaignBot* StartBot(int levels) {
        lines.clear();
        result.reset();
        CampaignBot::onLine = [this](const std::string& line) { lines.push_back(line); };
        CampaignBot::onExit = [this](CampaignBot::Result r) { result = r; };
        engine::GameObject* obj = world->CreateObject("CampaignBot");
        auto* bot = obj->AddComponent<CampaignBot>();
        bot->iLevels = levels;
        world->DontDestroyOnLoad(obj);
        return bot;
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Step();
        return done();
    }
    // A finger down in one frame and up in the next.
    void Touch(engine::Vector2 p) {
        input->Press(p);
        Step();
        input->Release(p);
        Step();
    }

    // Waits until the tutorial's step `index` (1-based) is the one waiting, faded in; checks its text; then
    // touches what it points at, where a player would.
    void FollowStep(T tutorial, int index, const std::string& text) {
        SCOPED_TRACE(std::string(TheEnumManager::ToName(tutorial)) + " step " + std::to_string(index));
        TheTutorialManager* m = TheTutorialManager::Instance();
        ASSERT_NE(m, nullptr);
        StepTutorial* step = m->GetTutorial(tutorial)->LIST_STEP.at(static_cast<size_t>(index - 1));
        ASSERT_TRUE(StepUntil([&] { return m->CURRENT_STEP_TUTORIAL == step; }, 10));
        StepSeconds(0.3f);
        EXPECT_EQ(step->txtBubble->text, text);
        PictureOfStep(tutorial, index);
        engine::GameObject* target = step->findTarget();
        ASSERT_NE(target, nullptr);
        Touch(ScreenPointOf(*target));
    }
    static engine::Vector2 ScreenPointOf(engine::GameObject& target) {
        if (target.GetComponent<engine::RectTransform>()) return testing_support::ScreenCentre(target);
        const engine::RectF b = target.GetComponent<engine::SpriteRenderer>()->bounds();
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({b.x + b.w / 2, b.y + b.h / 2, 0});
        return {s.x, s.y};
    }

    // Each tutorial step met is drawn once it has faded in, for a look (under tutorial-path/ beside the binary).
    void PictureOfStep(T tutorial, int index) {
        view.Picture(
            *world, [this] { Step(); }, std::string(TheEnumManager::ToName(tutorial)) + "_" + std::to_string(index),
            20);
    }
    void PictureOfAWaitingStep() {
        TheTutorialManager* m = TheTutorialManager::Instance();
        const StepTutorial* step = m ? m->CURRENT_STEP_TUTORIAL : nullptr;
        if (!step) {
            _shownFor = 0;
            return;
        }
        if (step != _lastStep) _shownFor = 0, _lastStep = step;
        _shownFor += 1.0f / 60;
        if (_shownFor < 0.3f || _pictured.count(step)) return;
        _pictured.insert(step);
        const auto& steps = m->GetTutorial(step->eTutorial)->LIST_STEP;
        const auto at = std::find(steps.begin(), steps.end(), step) - steps.begin();
        PictureOfStep(step->eTutorial, static_cast<int>(at) + 1);
    }

    testing_support::ReviewCamera view{"tutorial-path"};
    std::set<const StepTutorial*> _pictured;
    const StepTutorial* _lastStep = nullptr;
    float _shownFor = 0;
    TheUiManager* ui = nullptr;
    std::vector<std::string> lines;  // what the campaign bot reported
    std::optional<CampaignBot::Result> result;
};

TEST_F(CampaignE2E, ANewPlayerFollowsTheTutorialsFromTheMenuToLevelTwo) {
    ASSERT_NE(TheTutorialManager::Instance(), nullptr);  // a new player has no star
    StepSeconds(0.5f);
    Touch(testing_support::ScreenCentre(*world->Find("buPlay")));
    ASSERT_TRUE(StepUntil([&] { return ui->CURRENT_SCENE == SCENE::LevelSelection && !ui->bLoadingScene; }, 5));

    // The check-in opens by itself; the tutorial points at today's card, then at the reward popup's button.
    const int gems = Player().iGem;
    FollowStep(T::check_in, 1, "A gift every day! Tap today's reward.");
    FollowStep(T::check_in, 2, "Take your reward!");
    EXPECT_GT(Player().iGem, gems);
    EXPECT_EQ(Player().iCurrentDay, 0);

    FollowStep(T::level_selection, 1, "Tap level 1 to begin your first fight.");
    FollowStep(T::level_selection, 2, "Start on Easy.");
    FollowStep(T::level_selection, 3, "Ready? On to the armory!");
    ASSERT_TRUE(StepUntil([&] { return ui->CURRENT_SCENE == SCENE::Weapon && !ui->bLoadingScene; }, 5));

    FollowStep(T::weapon, 1, "More guns here. Tap one to see its power and price.");
    // The tap picked the shotgun: its detail panel shows, with what it costs.
    const TrackWeapon* picked = MainCode_Weapon::Instance()->m_MainPanelWeapon.CURRENT_TRACK;
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GUN_DATA->DATA().eWeapon, E::WEAPON::shotgun);
    FollowStep(T::weapon, 2, "All set? Start the fight!");
    ASSERT_TRUE(StepUntil([&] { return ui->CURRENT_SCENE == SCENE::Gameplay && !ui->bLoadingScene; }, 5));

    FollowStep(T::gameplay, 1, "Shoot the barrel to call the first wave!");
    FollowStep(T::gameplay, 2, "Out of bullets? Tap here to reload.");
    FollowStep(T::gameplay, 3, "Tap here for grenades, freeze and more.");
    TheTutorialManager* m = TheTutorialManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->GetTutorial(T::gameplay)->bCompleted);
    EXPECT_FALSE(m->HasPendingStep());

    // The rest of the level: the level bot plays it to the end and takes the victory's gems.
    std::optional<AutoPlay::Result> level;
    AutoPlay::onFinished = [&](AutoPlay::Result r, const std::string&) { level = r; };
    world->CreateObject("AutoPlay")->AddComponent<AutoPlay>();
    ASSERT_TRUE(StepUntil([&] { return level.has_value(); }, 600));
    ASSERT_EQ(level, AutoPlay::Result::victory);
    engine::GameObject* victory = ui->LIST_POP_UP[static_cast<size_t>(POP_UP::victory)].objPopup;
    Touch(testing_support::ScreenCentre(*victory->GetComponent<Victory>()->buContinue));
    ASSERT_TRUE(StepUntil([&] { return ui->CURRENT_SCENE == SCENE::LevelSelection && !ui->bLoadingScene; }, 5));
    StepSeconds(1);

    EXPECT_GT(Player().GetStar(0), 0);
    const ButtonLevel* second = MainCode_LevelSelection::Instance()->LevelButton(1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Unlock);
    EXPECT_FALSE(ui->isShowing(POP_UP::check_in));  // once a day
}

TEST_F(CampaignE2E, TheCampaignBotWinsLevelsOneToSixOnEasyFromANewSave) {
    RewardSpy rewards;
    StartBot(6);

    ASSERT_TRUE(StepUntil(
        [&] {
            if (TheTutorialManager::Instance() &&
                TheTutorialManager::Instance()->GetTutorial(T::equip_fn90)->iCurrentStepIndex >= 0)
                PictureOfAWaitingStep();  // the FN P90's steps, which only the longer path meets
            return result.has_value();
        },
        60 * 60));
    EXPECT_EQ(result, CampaignBot::Result::won);
    EXPECT_EQ(_pictured.size(), 2u);
    ASSERT_EQ(lines.size(), 7u);
    for (int level = 1; level <= 6; ++level)
        EXPECT_EQ(lines[static_cast<size_t>(level - 1)].rfind("level " + std::to_string(level) + " easy victory", 0),
                  0u)
            << lines[static_cast<size_t>(level - 1)];
    EXPECT_EQ(lines.back().rfind("campaign won 6/6 gems ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find(" check-in day 1"), std::string::npos) << lines.back();

    // On the way: the first check-in, the first upgrade bought with stars, the shotgun unlocked in the armory
    // with its reward popup, and the FN P90 with its own tutorial, equipped.
    EXPECT_TRUE(rewards.Saw(E::REWARD::check_in_d1_gem));
    EXPECT_TRUE(Player().GetUpgarde(E::KIND_OF_UPGRADE::weapon_damage5)->bEquiped);
    EXPECT_TRUE(rewards.Saw(E::REWARD::unlock_gun_shotgun));
    EXPECT_TRUE(rewards.Saw(E::REWARD::unlock_gun_ar15));
    EXPECT_TRUE(Player().GetWeapon(E::WEAPON::fn_p90)->bEquiped);
    EXPECT_EQ(TheTutorialManager::Instance(), nullptr);  // every tutorial done: the system went
    EXPECT_EQ(Player().LIST_STAR.size(), 6u);
}

// How a level's end becomes the campaign's: a victory goes on, a game over ends it with 1, the level bot's
// timeout with 3; each time the level's line comes first and the campaign's line last.
TEST_F(CampaignE2E, ALevelsEndIsTheCampaignsOnAGameOverOrATimeout) {
    struct Case {
        AutoPlay::Result level = AutoPlay::Result::victory;
        std::optional<CampaignBot::Result> campaign;  // none: it goes on
    };
    for (const Case& c : {Case{AutoPlay::Result::victory, std::nullopt},
                          Case{AutoPlay::Result::gameover, CampaignBot::Result::gameover},
                          Case{AutoPlay::Result::timeout, CampaignBot::Result::stuck}}) {
        SCOPED_TRACE(static_cast<int>(c.level));
        CampaignBot* bot = StartBot(2);
        Step();
        bot->HandleLevelFinished(c.level, "level 1 easy ...");
        EXPECT_EQ(result, c.campaign);
        if (c.campaign) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines.back(), "campaign won 0/2 gems 200 stars 0 check-in day 0");
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{"level 1 easy ..."});
        }
        engine::Destroy(&bot->gameObject());
        Step();
    }
}

// A screen where the bot can do nothing (the menu's play button gone) ends the run after 60 s of real time with
// 3, and the line names the screen.
TEST_F(CampaignE2E, AScreenThatStaysTheSameFor60SecondsEndsTheRunAndIsNamed) {
    world->Find("buPlay")->SetActive(false);
    StartBot(1);

    StepSeconds(58);
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }, 4));
    EXPECT_EQ(result, CampaignBot::Result::stuck);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "campaign stuck: nothing changed for 60 s on Menu");
    EXPECT_EQ(lines[1].rfind("campaign won 0/1 ", 0), 0u) << lines[1];
}

// The live services with the armory's account request held until the test answers it, as a slow service would.
class HeldAccountSync : public content::LiveServices {
public:
    void getAccountInfo(std::function<void(const account_kinds::NftAccount&)> onSuccess,
                        std::function<void()> onFail) override {
        ++requests;
        this->onSuccess = std::move(onSuccess);
        this->onFail = std::move(onFail);
    }
    int requests = 0;
    std::function<void(const account_kinds::NftAccount&)> onSuccess;
    std::function<void()> onFail;
};

// While the armory's account sync is out the bot touches nothing there, not even the tutorial's step; once the
// request fails it goes on to the level.
TEST_F(CampaignE2E, InTheArmoryTheBotWaitsUntilTheAccountSyncHasEnded) {
    HeldAccountSync held;
    struct Installed {
        GameServices* previous;
        ~Installed() { InstallServices(previous); }  // also when an assertion ends the test early
    } installed{InstallServices(&held)};
    StartBot(1);
    ASSERT_TRUE(StepUntil([&] { return ui->CURRENT_SCENE == SCENE::Weapon && !ui->bLoadingScene; }, 60));
    StepSeconds(5);
    ASSERT_EQ(held.requests, 1);
    EXPECT_EQ(ui->CURRENT_SCENE, SCENE::Weapon);
    EXPECT_EQ(TheTutorialManager::Instance()->GetTutorial(T::weapon)->iCurrentStepIndex, 0);  // step 1 untouched

    held.onFail();
    EXPECT_TRUE(StepUntil([&] { return ui->CURRENT_SCENE == SCENE::Gameplay; }, 10));
    EXPECT_FALSE(result.has_value());
}

}  // namespace
