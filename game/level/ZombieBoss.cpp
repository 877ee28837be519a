/*
 * Alternates a boss between walking and shooting. Move drives it while ebossStatus is walk; on
 * reaching a stop it hands over to the IeShot routine, which gives control back by setting walk
 * again. Because Move does nothing in the other states, only one volley routine is started per
 * stop. Freezing is handled by polling IsFreezing between the routine's waits.
 */
#include "game/level/ZombieBoss.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Animator.hpp"
#include "game/core/GameServices.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombieMotion.hpp"

using engine::Vector2;
using engine::Vector3;
using ZOMBIE = TheEnumManager::ZOMBIE;
using ZOMBIE_STATUS = TheEnumManager::ZOMBIE_STATUS;

// IeShot uses this as its loop bound, so a kind without a case here goes through the whole stop
// without firing.
int ZombieBoss::VolleySize(ZOMBIE kind) {
    switch (kind) {
        case ZOMBIE::boss_mug:
            return 2;
        case ZOMBIE::boss_soldier:
            return 5;
        case ZOMBIE::boss_frog:
            return 7;
        default:
            return 0;
    }
}

// Runs inside the base start, after the spawn position is set, and replaces the far-left target
// given there with a first stop.
void ZombieBoss::Init() {
    vCurrentPos = transform().position();
    vTargetPos = GetTargetPos();
    ebossStatus = Status::walk;
    PlayState(aniWalk);
}

Vector3 ZombieBoss::GetTargetPos() const {
    return {engine::Random::Range(_targetXmin, _targetXmax), engine::Random::Range(_targetYmin, _targetYmax), 0};
}

// bMoveBack is not read here, so hits do not push a boss back.
void ZombieBoss::Move() {
    if (ebossStatus != Status::walk) return;
    if (!IsFreezing) PlayState(aniWalk);
    const Vector2 target{vTargetPos.x, vTargetPos.y};
    const Vector2 at =
        zombie_motion::MoveTowards({vCurrentPos.x, vCurrentPos.y}, target, fSpeedMove * engine::Time::deltaTime());
    if (zombie_motion::Reached(at, target)) {
        // The next stop is chosen now, so whichever way the volley ends, setting walk is enough to
        // send the boss on.
        vTargetPos = GetTargetPos();
        ebossStatus = Status::idie;
        PlayState(aniIdie);
        StartRoutine(IeShot());
    }
    vCurrentPos = {at.x, at.y, at.y};
    transform().SetPosition(vCurrentPos);
}

void ZombieBoss::AnimatorPlay(ZOMBIE_STATUS _status) {
    if (_status == ZOMBIE_STATUS::die && !aniDie.empty()) PlayState(aniDie);
}

// The die clip (shudder, fall, fade) plays through at its own pace and holds its last pose until the explosion
// 3 s after the killing blow, even when the boss was frozen at that blow; a boss without one stands still.
float ZombieBoss::DeathAnimatorSpeed() const {
    // Die plays the death state before asking for this speed, so _playingState already tells
    // whether a die clip was started.
    return _player && _playingState == aniDie ? 1.0f : 0.0f;
}

// Going back to walk does not move the boss yet: the freeze holds fSpeedMove at 0, and Move
// carries on to the chosen stop after the thaw.
bool ZombieBoss::StopIfFrozen() {
    if (!IsFreezing) return false;
    ebossStatus = Status::walk;
    return true;
}

engine::Routine ZombieBoss::IeShot() {
    // With the default waits a soldier's stop lasts 2 + 0.3 + 4 x 0.1 + 0.5 + 2 = 5.2 s.
    if (!ALIVE) co_return;
    co_await engine::Wait{_waitToAttack};
    if (StopIfFrozen()) co_return;

    ebossStatus = Status::attack;
    PlayState(aniAttack);
    const Vector3 muzzle0 = m_TranOfOriginalBulletPos ? m_TranOfOriginalBulletPos->position() : transform().position();
    _targetposofbullet = {engine::Random::Range(-8.0f, -5.0f), muzzle0.y};
    switch (DATA->eZombie) {
        case ZOMBIE::boss_frog:
            Services().PlaySound("sfx_boss_shot_stone");
            break;
        case ZOMBIE::boss_soldier:
            Services().PlaySound("sfx_boss_shot_fire");
            break;
        case ZOMBIE::boss_mug:
            Services().PlaySound("sfx_zom_bullet_explosion");
            break;
        default:
            break;
    }
    co_await engine::Wait{_waitToShot};

    const int shots = VolleySize(DATA->eZombie);
    for (int i = 0; i < shots; ++i) {
        if (StopIfFrozen()) co_return;
        // Read anew for each shot, so a muzzle that moves during the attack is followed.
        const Vector3 muzzle =
            m_TranOfOriginalBulletPos ? m_TranOfOriginalBulletPos->position() : transform().position();
        if (prefabBossBullet.build) engine::Instantiate(prefabBossBullet, {muzzle.x, muzzle.y, 0}, 0);
        // Waits only between shots, not after the last.
        if (i + 1 < shots) co_await engine::Wait{_waitToShot2};
    }
    co_await engine::Wait{_waitToIdie};

    if (StopIfFrozen()) co_return;
    PlayState(aniIdie);
    co_await engine::Wait{_waitToWalk};
    ebossStatus = Status::walk;
}

void ZombieBoss::PlayState(const std::string& state) {
    // Looked up once even if nothing is found, so a boss without an animator is not searched again
    // each frame.
    if (!_playerLooked) {
        _playerLooked = true;
        _player = gameObject().GetComponentInChildren<engine::Animator>(true);
    }
    // Asked every frame while walking: a state already playing goes on where it is.
    if (_player && _playingState != state) _player->Play(state);
    // Remembered even when there is no animator to play it.
    _playingState = state;
}
