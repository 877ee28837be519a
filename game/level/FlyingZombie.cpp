/*
 * Steers a flyer between random points and fires pooled bullets on a repeating timer. Init sets
 * the first destination and the timer; from then on Move and Shot run independently and meet only
 * in the speed and the animation state. Shot starts the recoil, and Move notices its end and
 * returns to hovering.
 */
#include "game/level/FlyingZombie.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Animator.hpp"
#include "game/core/GameServices.hpp"
#include "game/level/ZombieBullet.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombieMotion.hpp"

using engine::Vector2;
using engine::Vector3;

void FlyingZombie::Init() {
    vCurrentPos = transform().position();
    vTargetPos = GetTargetPos();
    // A pooled flyer starts a fresh timer each life; an old one would make it fire twice as often.
    CancelInvoke(&FlyingZombie::Shot);
    const float first = engine::Random::Range(2.0f, 4.0f);
    const float every = engine::Random::Range(3.0f, 5.0f);
    // Both times are drawn once per life, so a flyer keeps one steady rhythm while different
    // flyers fall out of step.
    InvokeRepeating(&FlyingZombie::Shot, first, every);
    PlayState(aniHover);
}

Vector3 FlyingZombie::GetTargetPos() const {
    return {engine::Random::Range(_targetXmin, _targetXmax), engine::Random::Range(_targetYmin, _targetYmax), 0};
}

void FlyingZombie::Move() {
    if (_player && _playingState == aniShoot && _player->finished()) PlayState(aniHover);
    const Vector2 at = zombie_motion::MoveTowards({vCurrentPos.x, vCurrentPos.y}, {vTargetPos.x, vTargetPos.y},
                                                  fSpeedMove * engine::Time::deltaTime());
    // Arrival only picks the next point; the flight towards it begins with the following call.
    if (zombie_motion::Reached(at, {vTargetPos.x, vTargetPos.y})) vTargetPos = GetTargetPos();
    // Depth copies the height, so z changes as the flyer rises and sinks.
    vCurrentPos = {at.x, at.y, at.y};
    transform().SetPosition(vCurrentPos);
}

void FlyingZombie::Shot() {
    if (fSpeedMove == 0) return;  // frozen
    const TheEnumManager::ZOMBIE kind = DATA->eZombie;
    if (kind == TheEnumManager::ZOMBIE::ruoi || kind == TheEnumManager::ZOMBIE::muoi)
        Services().PlaySound("sfx_zombie_ruoi_shot");
    const Vector3 muzzle = m_TranOfOriginalBulletPos ? m_TranOfOriginalBulletPos->position() : transform().position();
    // The aim point has the muzzle's height, so only its x is random and the target lies level
    // with the muzzle.
    _targetposofbullet = {engine::Random::Range(kAimXmin, kAimXmax), muzzle.y};
    engine::GameObject* obj = TakeFromPool(TheEnumManager::POOLING_OBJECT::bullet_of_zombie);
    // With no bullet to be had, the recoil is skipped too, and the timer simply tries again at its
    // next tick.
    if (!obj) return;
    obj->transform().SetPosition({muzzle.x, muzzle.y, 0});
    if (auto* bullet = obj->GetComponent<ZombieBullet>())
        bullet->SetBullet(kind, DATA->GetDamage(), _targetposofbullet, vScaleOfBullet, sprBullet);
    // The bullet is placed and given its values before it is switched on, so it never becomes
    // active with those of its last use.
    obj->SetActive(true);
    _bullet = obj;
    PlayState(aniShoot);
}

void FlyingZombie::PlayState(const std::string& state) {
    // The flag, not the pointer, marks the search as done, so a drawing without an animator is
    // searched only once.
    if (!_playerLooked) {
        _playerLooked = true;
        _player = gameObject().GetComponentInChildren<engine::Animator>(true);
    }
    // Each shot plays its recoil from the start; hovering goes on where it is.
    if (_player) _player->Play(state, -1, state == aniShoot ? 0.0f : engine::Animator::kKeepTime);
    _playingState = state;
}
