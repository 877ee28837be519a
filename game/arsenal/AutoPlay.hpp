// The auto-play bot: it plays a level through the same input a player gives (pointer presses at screen
// positions and the desktop keys), never by calling the game's handlers. It taps fire on the most dangerous
// zombie (the harm it does, sooner harm first; the boss included), reloads an empty magazine, switches to the
// best gun that still has ammunition, and throws a support at a group of zombies. When the level ends it
// takes the reward and reports: exit code 0 on victory, 1 on game over, 3 if the level is still going after 30
// minutes, with one summary line. The limit counts real time (in a headless run the simulated clock of its
// fixed steps), not game time: a run stuck on a popup at time scale 0 would never reach 30 minutes of game time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "game/arsenal/NeighbourGrid.hpp"

namespace engine {
class GameObject;
}
class Zombie;

// Where the bot's input goes: the app's SDL input, or a test's script.
class AutoPlayDriver {
public:
    virtual ~AutoPlayDriver() = default;
    virtual void Press(engine::Vector2 screen) = 0;
    virtual void Move(engine::Vector2 screen) = 0;
    virtual void Release(engine::Vector2 screen) = 0;
    virtual void KeyTap(engine::Key key) = 0;
    // The driver for the input source in use (SdlInput or ScriptedInput); none for any other.
    static std::unique_ptr<AutoPlayDriver> ForCurrentSource();
};

class AutoPlay : public engine::Component {
public:
    enum class Result { victory = 0, gameover = 1, timeout = 3 };

    static constexpr double kTimeLimit = 30 * 60;  // seconds of real (headless: simulated) time
    // The limit in force; tests shorten it.
    static inline double timeLimit = kTimeLimit;

    // Set by --autoplay: the gameplay scene then gets a bot.
    static inline bool enabled = false;
    // Called once when the level has ended (and the reward is taken) or the time is up.
    static inline std::function<void(Result result, const std::string& summary)> onFinished;

    bool finished() const { return _finished; }
    double gameTime() const { return _gameTime; }
    double realTime() const { return _realTime; }

    void Start() override;
    void Update() override;

private:
    void Play();
    void AimAndFire();
    bool ManageGuns();
    bool ThrowSupport();
    void EndOfLevel();
    void Finish(Result result);
    void Tap(engine::GameObject* widget);
    void PressAndLetGo(engine::Vector2 screen);
    engine::Vector2 ScreenOfWorld(engine::Vector2 world) const;
    // The zombies alive and their centres, gathered once a frame for both the aim and the support.
    struct Seen {
        Zombie* zombie = nullptr;
        engine::Vector2 center;
    };
    const std::vector<Seen>& Field();

    std::unique_ptr<AutoPlayDriver> _driver;
    std::vector<Seen> _field;
    uint64_t _fieldFrame = 0;
    std::vector<engine::Vector2> _centers;  // the field's centres, in its order
    NeighbourGrid _crowds;                   // how many zombies are near each, for the support's target
    bool _holding = false;
    bool _finished = false;
    bool _sawPlaying = false;
    double _gameTime = 0;
    double _realTime = 0;
    int _gemsAtStart = 0;
    int _supportStep = 0;  // 0 idle; 1 panel shown; 2 button tapped; 3 target tapped
    engine::Vector2 _supportTarget;
    float _supportCooldown = 2.0f;
    float _switchCooldown = 0;
    int _waitFrames = 0;
    int _rewardTaps = 0;
    bool _pendingRelease = false;
    engine::Vector2 _releaseAt;
};
