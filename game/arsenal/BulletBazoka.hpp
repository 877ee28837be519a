// A rocket flying through its waypoints at a fixed 0.5 units per physics step, leaving smoke every 0.03 s. It
// holds still while the game is paused or not at full speed, and explodes (posts the impact) at the last one.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

class BulletBazoka : public engine::Component {
public:
    engine::GameObject* m_gameobject = nullptr;
    engine::Transform* m_tranform = nullptr;
    std::vector<engine::Vector2> PATH;
    int iTotalPoinOnPath = 0;
    int iIndexOfPath = 0;
    bool bAllowMove = false;
    int iDamage = 0;
    float fRange = 0;
    float _timeToMove = 0;
    engine::Vector2 vCurrentPos;
    engine::Vector2 vTargetPos;
    float m_quaGoalDirection = 0;  // the goal heading, degrees about z
    engine::Vector2 moveDirection;
    float angle = 0;
    engine::Ref<engine::GameObject> _smock;
    float _time = 0.03f;

    static constexpr float kStep = 0.5f;
    static constexpr float kMaxTurn = 30.0f;

    void Setup(const std::vector<engine::Vector2>& _list, float _range, int _damage);
    void Rotation(engine::Vector2 _target);
    void Smock();
    void CopyList(const std::vector<engine::Vector2>& _from, std::vector<engine::Vector2>& _to);

    void Awake() override;
    void FixedUpdate() override;
};
