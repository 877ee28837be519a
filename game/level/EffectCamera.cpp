/*
 * Shakes the camera by placing it at random offsets from a rest position until a countdown ends.
 * ShakingCamera only arms the countdown; Update does the moving and the return to rest.
 */
#include "game/level/EffectCamera.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"

void EffectCamera::Awake() {
    m_tranform = &transform();
    RegisterInstanceIfNone(this);
}

void EffectCamera::OnEnable() {
    // The rest position is taken anew on each enabling, so a camera moved while switched off
    // shakes around its new place.
    vOriginalPos = m_tranform->localPosition();
}

void EffectCamera::OnDisable() {
    // Put back first: a camera switched off mid-shake must not rest off-centre when it comes back.
    if (bAllowshaking) m_tranform->SetLocalPosition(vOriginalPos);
    bAllowshaking = false;
    shakeDuration = 0;
    UnregisterInstance(this);
}

void EffectCamera::ShakingCamera(LEVEL _level) {
    // The countdown drains at decreaseFactor per real second: level_3 gives 3 x 0.03 = 0.09, which
    // at 0.5 lasts 0.18 s.
    shakeDuration = static_cast<float>(static_cast<int>(_level) + 1) * 0.03f;
    bAllowshaking = true;
}

void EffectCamera::Update() {
    if (!bAllowshaking) return;
    if (shakeDuration > 0) {
        // Offsets start from the rest position, not from the last jolt, so they never add up to a
        // drift.
        m_tranform->SetLocalPosition(vOriginalPos + engine::Random::InsideUnitSphere() * shakeAmount);
        shakeDuration -= engine::Time::unscaledDeltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0;
        m_tranform->SetLocalPosition(vOriginalPos);
        bAllowshaking = false;
    }
}
