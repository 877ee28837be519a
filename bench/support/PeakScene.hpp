#pragma once
// The gameplay scene at its busiest, built as the game builds it: a Graphics on the null renderer installed in
// the World (every animator runs, every sprite, line, world text and canvas is prepared and submitted each
// frame; only the pixels are left out), the persistent managers, level 45, 200 zombies of seven kinds with the
// level's health, sent again at the right edge as they die, the frog boss, who cannot die, and the soldier
// holding fire on them through the pointer with one gun that never runs dry. Optionally a rocket on its
// waypoints with its smoke and a thrown support (grenade, freeze and poison in turn) in flight, each sent again
// when it lands. Hits make impacts, damage numbers, blood, ice and poison marks as in play.
#include <memory>
#include <string>
#include <vector>

#include "game/content/startup/LiveServices.hpp"
#include "game/core/TheEnumManager.hpp"

class Zombie;
namespace benchmark {
class State;
}
namespace engine {
class World;
class Graphics;
class GameObject;
class ScriptedInput;
}  // namespace engine

namespace bench_support {

class PeakScene {
public:
    struct Options {
        TheEnumManager::WEAPON gun = TheEnumManager::WEAPON::m134;
        bool rocket = true;      // a rocket on its waypoints with its smoke
        bool thrownItem = true;  // a support on its arc
        int zombies = 200;       // the boss among them
    };
    explicit PeakScene(Options options);
    ~PeakScene();
    PeakScene(const PeakScene&) = delete;
    PeakScene& operator=(const PeakScene&) = delete;

    // One frame of 1/60 s, then the field is kept full and the rocket and the support are sent again.
    void Frame();
    // Frames until the pools of bullets, numbers and effects have reached their working size.
    void WarmUp(int frames = 1200);

    engine::World& world() { return *_world; }
    // What is alive now: projectiles of the gun (bullets, pellets, flames), damage numbers, effects (blood,
    // explosions, smoke, freeze and fire marks), and the zombies.
    int Projectiles() const;
    int DamageNumbers() const;
    int Effects() const;
    int zombies() const { return static_cast<int>(_alive.size()); }
    bool playing() const;
    // Draw-list items submitted in the last frame (before culling).
    int Submitted() const;
    // The benchmark's loop: warm-up, then one `frame` per iteration, and the counters: allocations per frame
    // (every heap allocation of the process; LASTLINE_ALLOC_TRACE=N prints where the first N come from), the
    // means over the run (sampled every 30 frames, untimed) of projectiles in flight and of damage numbers
    // and effects alive, and the damage numbers alive at the end. Errs when the level stopped playing.
    void Measure(benchmark::State& state, void (*frame)(PeakScene&));

private:
    Options _options;
    std::string _dataDir;
    content::ScopedLiveServices _live;  // the real managers answer, as in the game
    std::unique_ptr<engine::World> _world;
    std::unique_ptr<engine::Graphics> _graphics;
    engine::ScriptedInput* _pointer = nullptr;
    std::vector<Zombie*> _alive;
    Zombie* _boss = nullptr;
    engine::GameObject* _rocket = nullptr;
    engine::GameObject* _item = nullptr;
    int _thrown = 0;
    void Sample();
    double _sampled = 0, _sampledProjectiles = 0, _samples = 0;
};

}  // namespace bench_support
