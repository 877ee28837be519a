// The walking kind: three named animation states, the walk started from a random point of its cycle so that a
// group spawned together does not march in step.
#pragma once

#include <string>

#include "game/level/Zombie.hpp"

class NormalZombie : public Zombie {
public:
    using Zombie::Init;

    std::string aniMove = "move";
    std::string aniAttack = "attack";
    std::string aniDie = "die";

    void AnimatorPlay(ZOMBIE_STATUS _status) override;

    // What the animation player was last asked to play, and from where in its cycle.
    const std::string& playingState() const { return _playingState; }
    float playingFrom() const { return _playingFrom; }

protected:
    // Plays a state on the object's animation player, and remembers what it asked for.
    virtual void PlayState(const std::string& state, float normalizedTime);

private:
    std::string _playingState;
    float _playingFrom = 0;
};
