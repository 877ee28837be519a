// A muzzle flash hides itself a moment after each time it is shown (the guns only show it).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class MuzzleFlash : public engine::Component {
public:
    float fLifetime = 0.06f;

    void OnEnable() override {
        CancelInvoke(&MuzzleFlash::Hide);
        Invoke(&MuzzleFlash::Hide, fLifetime);
    }
    void Hide() { gameObject().SetActive(false); }
};
