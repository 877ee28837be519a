/*
 * Turns hits near the target into the start of the level. While enabled it listens to bullet and
 * support impacts; both paths end in LoadWave, which calls on TheLevel for a wave, shows an
 * explosion here and deactivates the object. Bullets and grenades count by their distance from the
 * target, and a close bullet also takes hit points off and redraws the bar.
 */
#include "game/level/StartLevel.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/Zombie.hpp"

void StartLevel::OnEnable() {
    TheEventManager::OnBulletCompleted.Subscribe(this, &StartLevel::BeginLevel);
    TheEventManager::OnSupportCompleted.Subscribe(this, &StartLevel::TheEventManager_OnSupportCompleted);
}

void StartLevel::OnDisable() {
    TheEventManager::OnBulletCompleted.Unsubscribe(this, &StartLevel::BeginLevel);
    TheEventManager::OnSupportCompleted.Unsubscribe(this, &StartLevel::TheEventManager_OnSupportCompleted);
}

void StartLevel::BeginLevel(TheEnumManager::WEAPON /*_weapon*/, engine::Vector2 _pos, float /*_range*/, int _dam) {
    _dis = engine::Vector2::Distance(transform().position(), _pos);
    if (_dis > 2.0f) return;
    // The hit points feed just the bar and are not tested here: a close bullet of damage 5 leaves
    // 15, scales the bar to 0.75 and begins the level all the same.
    iHp -= _dam;
    ShowHpBar();
    LoadWave();
}

void StartLevel::TheEventManager_OnSupportCompleted(TheEnumManager::SUPPORT _support, engine::Vector2 _pos) {
    switch (_support) {
        case TheEnumManager::SUPPORT::grenade:
            _dis = engine::Vector2::Distance(transform().position(), _pos);
            if (_dis <= 4.0f) LoadWave();
            break;
        case TheEnumManager::SUPPORT::big_bomb:
            LoadWave();
            break;
        case TheEnumManager::SUPPORT::freeze:
        case TheEnumManager::SUPPORT::poison:
            break;
    }
}

void StartLevel::LoadWave() {
    // A post may reach the target twice (a grenade and a bullet in one frame); only the first begins the level.
    if (!gameObject().activeInHierarchy()) return;
    if (TheLevel* level = TheLevel::Instance()) level->LoadWave();
    Services().PlaySound("sfx_explosion_grenade");
    if (engine::GameObject* boom = Zombie::TakeFromPool(TheEnumManager::POOLING_OBJECT::main_exploison)) {
        boom->transform().SetPosition(transform().position());
        boom->SetActive(true);
    }
    // An inactive object fails the check at the top, which is what turns a later hit away.
    gameObject().SetActive(false);
}

void StartLevel::ShowHpBar() {
    vHpScale.x = static_cast<float>(iHp) / 20.0f;
    if (_tranOfHpBar) _tranOfHpBar->SetLocalScale(vHpScale);
}
