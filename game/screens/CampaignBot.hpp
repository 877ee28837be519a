// The campaign bot: a new player's campaign played from the menu through the real screens, with the same
// synthesised pointer events a player makes. It presses play, takes the check-in whenever it is offered and every
// reward popup wherever it opens, follows each tutorial step (once a step shows it taps the middle of its
// "isTutorial" collider; while a step is pending it waits), spends free stars on the upgrade screen in the plan's
// order, buys and equips in the armory along the plan's gem order as far as the gems go, refills ammunition and
// supports, and plays each level with the level bot. It wins each new level on easy first and then replays it up
// to the campaign's difficulty, until N levels are won at that difficulty.
//
// It lives on a persistent object for the whole run and reports through `onExit`: a line per level (the level
// bot's) as they end, then "campaign won W/N gems G stars S check-in day C", with exit code 0 when N levels were
// won, 1 on a game over, 3 when no scene or popup changed for 60 s of real time outside a level (or the level bot
// ran out of time inside one).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/arsenal/AutoPlay.hpp"
#include "game/arsenal/AutoPlayArsenal.hpp"
#include "game/core/SceneKinds.hpp"

class CampaignBot : public engine::Component {
public:
    enum class Result { won = 0, gameover = 1, stuck = 3 };

    static constexpr float kStallLimit = 60;     // seconds of real time without a scene or popup change
    static constexpr float kTapPause = 0.25f;    // real seconds after a tap, for the screen to answer
    static constexpr float kStepReading = 0.4f;  // real seconds a tutorial step shows before the bot touches it

    int iLevels = 1;  // levels to win at eDifficulty
    TheEnumManager::DIFFICUFT eDifficulty = TheEnumManager::DIFFICUFT::easy;
    // Every line the bot reports, as it is made; then the end with its result.
    static inline std::function<void(const std::string& line)> onLine;
    static inline std::function<void(Result result)> onExit;

    // Levels won (1-based) at the campaign's difficulty.
    int LevelsWon() const;
    std::string Summary() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The level bot's report of a level: printed, counted, and on a game over or a timeout the end.
    void HandleLevelFinished(AutoPlay::Result result, const std::string& line);

private:
    using SCENE = scene_kinds::SCENE;

    bool FollowTutorial();
    void WatchForStall();
    void OnMenu();
    void OnMap();
    void OnUpgrade();
    void OnArmory();
    void OnLevel();
    bool TakePopups();
    std::optional<std::pair<int, TheEnumManager::DIFFICUFT>> NextToPlay() const;
    const UpgradeData* NextUpgrade() const;
    // The armory's stages, each true when it tapped something.
    bool BuyAlongThePlan();
    bool Equip();
    bool Refill();
    bool StockSupports();

    void Tap(engine::GameObject* widget);
    void TapScreen(engine::Vector2 screen);
    void Finish(Result result);

    std::unique_ptr<AutoPlayDriver> _driver;
    std::optional<autoplay::ArsenalPlan> _plan;
    std::set<std::pair<int, int>> _won;  // (level, difficulty) won in this run
    bool _pendingRelease = false;
    engine::Vector2 _releaseAt;
    float _cooldown = 0;
    float _onScreen = 0;  // real seconds the current scene has been up
    bool _levelOver = false;
    bool _stopBuying = false;
    int _attempts = 0;  // taps at the same purchase without it changing
    std::string _lastPurchase;
    // What was on screen, for the stall watch.
    std::string _signature;
    float _unchanged = 0;
    bool _finished = false;
    const void* _step = nullptr;  // the tutorial step seen waiting last
    float _stepShownFor = 0;
};
