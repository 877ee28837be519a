// The rocket launcher: 0.05 s after the trigger a rocket leaves along one of three waypoint paths, chosen by how
// far right the aim point is, with the aim point itself as the last waypoint. Reported as `bazoka`.
#pragma once

#include <vector>

#include "game/arsenal/HandOfWeapon.hpp"

class Gun_Bazoka : public HandOfWeapon {
public:
    engine::Ref<engine::GameObject> objBullet;
    engine::Transform* GROUP_PATH_FAR = nullptr;
    engine::Transform* GROUP_PATH_NEAR = nullptr;
    engine::Transform* GROUP_PATH_CLOSER = nullptr;
    std::vector<engine::Vector2> LIST_PATH;
    int iTotalFar = 0;
    int iTotalNear = 0;
    int iTotalCloser = 0;

    static constexpr float kFarFrom = 5.7f;   // aim x above this: the far path
    static constexpr float kNearFrom = 0.5f;  // from here up to kFarFrom: the near path; below: the close one

    void Init() override;
    void Shot() override;
    void UpdateRoad(engine::Vector2 _target);
    void Deshot();
};
