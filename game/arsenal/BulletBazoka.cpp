/*
 * Moves a rocket along a list of waypoints and posts the explosion at the last one. Setup copies
 * the path and puts the rocket on its first point; FixedUpdate then heads for vTargetPos, and each
 * arrival advances iIndexOfPath and turns the rocket through Rotation. Nothing moves before Setup,
 * since bAllowMove starts false and is cleared again at the end of the path.
 */
#include "game/arsenal/BulletBazoka.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/arsenal/Bullet.hpp"
#include "game/arsenal/BulletFire.hpp"
#include "game/arsenal/ElectricLine.hpp"
#include "game/arsenal/SmockOfBazoka.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

using engine::Vector2;
using engine::Vector3;

void BulletBazoka::Awake() {
    m_gameobject = &gameObject();
    m_tranform = &transform();
}

void BulletBazoka::CopyList(const std::vector<Vector2>& _from, std::vector<Vector2>& _to) {
    _to.clear();
    _to.insert(_to.end(), _from.begin(), _from.end());
    iTotalPoinOnPath = static_cast<int>(_to.size());
}

void BulletBazoka::Setup(const std::vector<Vector2>& _list, float _range, int _damage) {
    if (!m_tranform) m_tranform = &transform();
    CopyList(_list, PATH);
    iDamage = _damage;
    fRange = _range;
    iIndexOfPath = 0;
    // With an empty path the target is the rocket's own position, so the first moving step counts
    // as the last arrival and it explodes on the spot.
    vCurrentPos = vTargetPos = PATH.empty() ? Vector2(m_tranform->position()) : PATH.front();
    m_tranform->SetPosition(Vector3(vCurrentPos.x, vCurrentPos.y, 0));
    bAllowMove = true;
}

void BulletBazoka::Rotation(Vector2 _target) {
    moveDirection = _target - vCurrentPos;
    angle = std::atan2(moveDirection.y, moveDirection.x) * engine::kRadToDeg;
    m_quaGoalDirection = angle;
    // Turn toward the goal by at most 30 degrees, the short way round.
    const float current = m_tranform->rotation();
    // fmod leaves a value strictly between -360 and 360, so one correction is enough. From 170 to
    // -170 the difference is -340, which becomes 20 and is within the limit. Since this runs once
    // per waypoint, a turn from 0 to 90 stops at 30 until the next waypoint.
    float delta = std::fmod(m_quaGoalDirection - current, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    if (std::fabs(delta) <= kMaxTurn)
        m_tranform->SetRotation(m_quaGoalDirection);
    else
        m_tranform->SetRotation(current + (delta > 0 ? kMaxTurn : -kMaxTurn));
}

void BulletBazoka::Smock() {
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
    TheObjectPoolingManager::PoolingObject* pool =
        pools ? pools->GetObjectPooling(TheEnumManager::POOLING_OBJECT::smock_of_bazoka) : nullptr;
    engine::GameObject* puff = pool ? pool->GetObject() : nullptr;
    _smock = puff;
    if (!puff) return;
    // Placed before it is activated, so the puff does not show up where it was last used.
    puff->transform().SetPosition(Vector3(vCurrentPos.x, vCurrentPos.y, 0));
    puff->SetActive(true);
}

void BulletBazoka::FixedUpdate() {
    if (!MainCode_Gameplay::IsPlayingAtFullSpeed() || !bAllowMove) return;
    if (_time > 0) {
        _time -= engine::Time::deltaTime();
    } else {
        Smock();
        _time = 0.03f;
    }
    const Vector2 d = vTargetPos - vCurrentPos;
    const float dist = d.magnitude();
    // Distance left over at a waypoint is not carried on: a 1.2 unit stretch takes three steps of
    // 0.5, 0.5 and 0.2.
    vCurrentPos = dist <= kStep ? vTargetPos : vCurrentPos + d * (kStep / dist);
    m_tranform->SetPosition(Vector3(vCurrentPos.x, vCurrentPos.y, 0));
    if ((vTargetPos - vCurrentPos).sqrMagnitude() < 1e-10f) {
        ++iIndexOfPath;
        if (iIndexOfPath < iTotalPoinOnPath) {
            vTargetPos = PATH[static_cast<size_t>(iIndexOfPath)];
            Rotation(vTargetPos);
        } else {
            bAllowMove = false;
            TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::bazoka, vCurrentPos, fRange, iDamage);
            gameObject().SetActive(false);
        }
    }
}
