// A thrown support in flight: it spins 5 degrees a frame along its arc and, on landing, posts where it struck
// and returns to its pool. The big bomb starts straight above its target and so falls vertically.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/core/TheEnumManager.hpp"
#include "game/level/Bezier.hpp"

class ItemOfSupport : public engine::Component {
public:
    TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::grenade;
    engine::Transform* m_tranform = nullptr;
    engine::GameObject* m_gameobject = nullptr;
    Bezier m_bezier;
    float fSpeed = 1.5f;  // share of the flight per second
    float fHigh = 2.0f;
    float _time = 0;
    bool _allowMove = false;
    engine::Vector2 vCurrentPos;
    engine::Vector2 vFrom;
    engine::Vector2 vTo;
    engine::Vector3 vEuler;

    void SetMove(engine::Vector2 _from, engine::Vector2 _to);

    void Awake() override;
    void Update() override;
};
