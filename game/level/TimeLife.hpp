// Ends an effect object after a fixed time: destroys it, or deactivates it so that its pool can hand it out
// again.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

class TimeLife : public engine::Component {
public:
    enum class TYPE { Destroy, Active };

    TYPE eType = TYPE::Active;
    float fTimeLife = 1.0f;
    float fCountTime = 0;
    engine::GameObject* _gameobject = nullptr;

    void Awake() override { _gameobject = &gameObject(); }
    void OnEnable() override { fCountTime = fTimeLife; }
    void Update() override {
        fCountTime -= engine::Time::deltaTime();
        if (fCountTime > 0) return;
        fCountTime = fTimeLife;
        if (eType == TYPE::Destroy)
            engine::Destroy(_gameobject);
        else
            _gameobject->SetActive(false);
    }
};
