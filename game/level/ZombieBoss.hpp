// A boss: strides between random stops in the right part of the field and, at each stop, stands, fires a volley
// (two sludge bombs from the butcher, five shells from the soldier, seven boulders from the frog) and stands
// again before walking on. A freeze during a stop cuts the volley short; once thawed the boss walks to its next
// stop and fires a full volley there. Its health, hits and 3 s death are those of every zombie.
#pragma once

#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "game/level/Zombie.hpp"

namespace engine {
class Animator;
}

class ZombieBoss : public Zombie {
public:
    using Zombie::Init;
    enum class Status { walk, idie, attack };

    Status ebossStatus = Status::walk;
    engine::Prefab prefabBossBullet;                         // set with the template
    engine::Transform* m_TranOfOriginalBulletPos = nullptr;  // muzzle (the object itself when absent)
    std::string aniIdie = "stand";
    std::string aniAttack = "attack";
    std::string aniWalk = "walk";
    std::string aniDie = "die";
    float _targetXmin = 3.0f;
    float _targetXmax = 8.0f;
    float _targetYmin = -4.0f;
    float _targetYmax = 0.0f;
    engine::Ref<engine::GameObject> _bullet;
    engine::Vector2 _targetposofbullet{};
    float _waitToAttack = 2.0f;
    float _waitToShot = 0.3f;
    float _waitToShot2 = 0.1f;
    float _waitToIdie = 0.5f;
    float _waitToWalk = 2.0f;

    void Init() override;
    void Move() override;
    // Only the death is played from the zombie status; walking, standing and attacking follow the stops.
    void AnimatorPlay(ZOMBIE_STATUS _status) override;
    engine::Vector3 GetTargetPos() const;
    engine::Routine IeShot();

    // Shots in one volley of a kind (0 for a kind that is not one of the three bosses).
    static int VolleySize(TheEnumManager::ZOMBIE kind);

    const std::string& playingState() const { return _playingState; }

protected:
    float DeathAnimatorSpeed() const override;
    // Plays a state on the animation player of the object's drawing (found on first use), and remembers it.
    virtual void PlayState(const std::string& state);

private:
    engine::Animator* _player = nullptr;
    bool _playerLooked = false;
    // Ends the stop when the boss is frozen: it is walking again (standing still while the ice lasts).
    bool StopIfFrozen();
    std::string _playingState;
};
