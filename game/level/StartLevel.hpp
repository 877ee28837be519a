// The start target: something to shoot near the middle of the field. The first bullet that lands within 2
// units of it, a grenade within 4 or a big bomb anywhere begins the level (the first wave comes 2 s later);
// then it explodes and switches itself off, so it begins the level only once.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/TheEnumManager.hpp"

class StartLevel : public engine::Component {
public:
    int iHp = 20;
    float _dis = 0;
    engine::Vector3 vHpScale{1.0f, 0.9f, 1.0f};
    engine::Transform* _tranOfHpBar = nullptr;  // set in the scene

    void BeginLevel(TheEnumManager::WEAPON _weapon, engine::Vector2 _pos, float _range, int _dam);
    void TheEventManager_OnSupportCompleted(TheEnumManager::SUPPORT _support, engine::Vector2 _pos);
    void LoadWave();
    void ShowHpBar();

    void OnEnable() override;
    void OnDisable() override;
};
