/*
 * SetMove arms a flight and Update carries the item along the curve, with _time as the share
 * flown. At the default fSpeed of 1.5 a flight lasts about two thirds of a second.
 */
#include "game/arsenal/ItemOfSupport.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/TheEventManager.hpp"

using engine::Vector2;
using engine::Vector3;

void ItemOfSupport::Awake() {
    m_tranform = &transform();
    m_gameobject = &gameObject();
}

void ItemOfSupport::SetMove(Vector2 _from, Vector2 _to) {
    vFrom = _from;
    vTo = _to;
    _time = 0;
    _allowMove = true;
}

void ItemOfSupport::Update() {
    if (!_allowMove || engine::Time::deltaTime() <= 0) return;  // a paused flight neither moves nor spins
    if (!m_tranform) Awake();
    vEuler.z -= 5;
    _time += engine::Time::deltaTime() * fSpeed;
    vCurrentPos = m_bezier.GetBezier(vFrom, vTo, fHigh, _time);
    m_tranform->SetPosition(Vector3(vCurrentPos.x, vCurrentPos.y, 0));
    m_tranform->SetRotation(vEuler.z);
    if (_time >= 1) {
        // Cleared before the event and the hiding, so an item taken from its pool again stays
        // still until the next SetMove.
        _allowMove = false;
        TheEventManager::PostEvent_OnSupportCompleted(eSupport, vCurrentPos);
        gameObject().SetActive(false);
    }
}
