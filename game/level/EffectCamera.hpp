// Camera shake, on the gameplay camera: a shake of level k (level_1 is the first) jolts the camera to random
// points within shakeAmount of its rest position for k x 0.06 s, then puts it back exactly where it rests. A
// new shake replaces what is left of the one running. It counts real time, so a shake started just before a
// popup opens still settles.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Singleton.hpp"

class EffectCamera : public engine::Component, public engine::Singleton<EffectCamera> {
public:
    enum class LEVEL { level_1, level_2, level_3, level_4, level_5, level_6 };

    engine::Transform* m_tranform = nullptr;
    engine::Vector3 vOriginalPos{};
    bool bAllowshaking = false;
    float shakeDuration = 0;
    float shakeAmount = 0.1f;
    float decreaseFactor = 0.5f;

    void ShakingCamera(LEVEL _level);
    // Sets only the remaining time; the shake runs if one is already allowed.
    void ShakingCamera(float _duration) { shakeDuration = _duration; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
