// A flying zombie (the fly and the mosquito): instead of walking to the wall it hovers from one random point of
// the field to the next and, on a timer, spits a pooled bullet at the home. A frozen flyer neither moves nor
// shoots, but its timer keeps running, so it shoots again on the first tick after the freeze.
#pragma once

#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/Zombie.hpp"

namespace engine {
class Animator;
}

class FlyingZombie : public Zombie {
public:
    using Zombie::Init;

    engine::Transform* m_TranOfOriginalBulletPos = nullptr;  // muzzle (the object itself when absent)
    engine::Vector3 vScaleOfBullet{1, 1, 1};
    std::string sprBullet;  // sprite resource path given to its bullets
    float _targetXmin = -0.9f;
    float _targetXmax = 8.0f;
    float _targetYmin = -5.0f;
    float _targetYmax = 2.7f;
    engine::Ref<engine::GameObject> _bullet;
    engine::Vector2 _targetposofbullet{};

    // Animation states: hovering loops; a shot plays its recoil once and goes back to hovering.
    std::string aniHover = "hover";
    std::string aniShoot = "shoot";

    // Where the shots land: the home's yard and the soldier's spot.
    static constexpr float kAimXmin = -8.0f;
    static constexpr float kAimXmax = -5.0f;

    void Init() override;
    void Move() override;
    engine::Vector3 GetTargetPos() const;
    void Shot();

    const std::string& playingState() const { return _playingState; }

protected:
    // Plays a state on the animation player of the object's drawing (found on first use), and remembers it.
    virtual void PlayState(const std::string& state);

private:
    engine::Animator* _player = nullptr;
    bool _playerLooked = false;
    std::string _playingState;
};
