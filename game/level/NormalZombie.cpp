/*
 * Maps a zombie's status to a named animation and plays it; an empty name leaves the current
 * animation running.
 */
#include "game/level/NormalZombie.hpp"

#include "engine/platform/Random.hpp"
#include "engine/render/Animator.hpp"

void NormalZombie::AnimatorPlay(ZOMBIE_STATUS _status) {
    switch (_status) {
        case ZOMBIE_STATUS::moving:
            if (!aniMove.empty()) PlayState(aniMove, engine::Random::Range(0.0f, 1.0f));
            break;
        case ZOMBIE_STATUS::attack:
            if (!aniAttack.empty()) PlayState(aniAttack, 0);
            break;
        case ZOMBIE_STATUS::die:
            if (!aniDie.empty()) PlayState(aniDie, 0);
            break;
    }
}

// The request is recorded even when there is no animator, so playingState and playingFrom still
// tell what was asked for.
void NormalZombie::PlayState(const std::string& state, float normalizedTime) {
    _playingState = state;
    _playingFrom = normalizedTime;
    if (m_animator) m_animator->Play(state, -1, normalizedTime);
}
