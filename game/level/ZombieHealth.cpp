#include "game/level/ZombieHealth.hpp"

#include <algorithm>

#include "game/core/GameServices.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/level/EffectMotion.hpp"
#include "game/level/HitFlash.hpp"
#include "game/level/ItemsSystem.hpp"
#include "game/level/TextValue.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/TimeLife.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieData.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

ZombieHealth::ZombieHealth(Zombie* zombie) : ZOMBIE(zombie) {
    ZombieData& data = *zombie->DATA;
    fDamage = data.GetDamage();
    const int wave = TheLevel::Instance() ? TheLevel::Instance()->iCurrentWave : 0;
    const int hp = data.GetHp(ThePlayerData::LevelNumberOf(Services().Record()), wave);
    iHP = static_cast<float>(hp);
    const ItemsSystem& items = *zombie->ITEM_SYSTEM;
    if (items.eHat != TheEnumManager::HAT_OF_ZOMBIE::NO_HAT)
        iItemHat_Hp = static_cast<float>(static_cast<int>(static_cast<float>(hp) * 0.3f));
    if (items.eShield != TheEnumManager::SHIELD_OF_ZOMBIE::NO_SHIELD)
        iItemShield_Hp = static_cast<float>(static_cast<int>(static_cast<float>(hp) * 0.5f));
    if (items.eWeapon != TheEnumManager::WEAPON_OF_ZOMBIE::NO_WEAPON) fDamage = fDamage + fDamage * 0.5f;
    iOriginalHp = iCurrentTotalHeath = iItemHat_Hp + iHP + iItemShield_Hp;
    zombie->ShowHpBar(1.0f);
}

void ZombieHealth::Renew(std::unique_ptr<ZombieHealth>& slot, Zombie* zombie) {
    if (slot)
        *slot = ZombieHealth(zombie);
    else
        slot = std::make_unique<ZombieHealth>(zombie);
}

float ZombieHealth::GetFactorOfHp() {
    iCurrentTotalHeath = iHP + iItemHat_Hp + iItemShield_Hp;
    return iOriginalHp > 0 ? iCurrentTotalHeath / iOriginalHp : 0.0f;
}

namespace {

constexpr float kMostRise = 0.5f;  // how far above its zombie a number that keeps adding up may climb

float AgeOf(const engine::GameObject& number) {
    const TimeLife* life = number.GetComponent<TimeLife>();
    return life ? life->fTimeLife - life->fCountTime : 0.0f;
}

// A free damage number from the scene's pool; when every one is floating and the pool is at its cap, the oldest
// (about to fade out anyway) starts over.
engine::GameObject* TakeDamageNumber() {
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
    TheObjectPoolingManager::PoolingObject* pool =
        pools ? pools->GetObjectPooling(TheEnumManager::POOLING_OBJECT::text_blood) : nullptr;
    if (!pool) return nullptr;
    engine::GameObject* oldest = nullptr;
    float oldestAge = -1;
    for (const engine::Ref<engine::GameObject>& slot : pool->LIST_POOL) {
        engine::GameObject* g = slot.get();
        if (!g) continue;
        if (!g->activeInHierarchy()) return g;
        const float age = AgeOf(*g);
        if (age > oldestAge) {
            oldest = g;
            oldestAge = age;
        }
    }
    if (!oldest || static_cast<int>(pool->LIST_POOL.size()) < TextValue::kMostAlive) return pool->GetObject();
    oldest->SetActive(false);  // ends its motion, so it rises and fades from the start again
    if (auto* tv = oldest->GetComponent<TextValue>()) tv->owner = nullptr;
    return oldest;
}

}  // namespace

void ZombieHealth::ShowDamage(float _value) {
    // The number still rising over this zombie from a hit a moment ago takes this one too and starts its life
    // again, so a stream of hits is one number counting up where the eye already is. It keeps over its zombie
    // (which walks) and never climbs more than half a unit above its centre, however long the stream.
    if (engine::GameObject* last = _textBlood.get();
        last && last->activeInHierarchy() && AgeOf(*last) < TextValue::kAddUpSeconds) {
        auto* tv = last->GetComponent<TextValue>();
        if (tv && tv->owner == this) {
            tv->AddValue(static_cast<int>(_value));
            if (ZOMBIE->_tranOfCenter) {
                const engine::Vector3 c = ZOMBIE->_tranOfCenter->position();
                engine::Vector3 p = last->transform().position();
                last->transform().SetPosition({c.x, std::min(p.y, c.y + kMostRise), p.z});
            }
            if (auto* life = last->GetComponent<TimeLife>()) life->fCountTime = life->fTimeLife;
            if (auto* motion = last->GetComponent<EffectMotion>()) motion->Restart();
            return;
        }
    }
    engine::GameObject* text = TakeDamageNumber();
    if (!text) return;
    if (auto* tv = text->GetComponent<TextValue>()) {
        tv->SetValue(static_cast<int>(_value));
        tv->owner = this;
    }
    if (ZOMBIE->_tranOfCenter) text->transform().SetPosition(ZOMBIE->_tranOfCenter->position());
    text->SetActive(true);
    _textBlood = text;
}

void ZombieHealth::ReduceHp(float _value) {
    ShowDamage(_value);
    if (ZOMBIE->_hitFlash) ZOMBIE->_hitFlash->Hit();
    float v = _value;
    if (iItemShield_Hp > 0) {
        if (iItemShield_Hp > v) {
            iItemShield_Hp -= v;
            v = 0;
        } else {
            v -= iItemShield_Hp;
            iItemShield_Hp = 0;
            ZOMBIE->ITEM_SYSTEM->RemoveShield();
        }
    }
    if (iItemHat_Hp > 0) {
        if (iItemHat_Hp > v) {
            iItemHat_Hp -= v;
            v = 0;
        } else {
            v -= iItemHat_Hp;
            iItemHat_Hp = 0;
            ZOMBIE->ITEM_SYSTEM->RemoveHat();
        }
    }
    if (v >= iHP) {
        iHP = 0;
        ZOMBIE->SetStatus(TheEnumManager::ZOMBIE_STATUS::die);
    } else {
        iHP -= v;
    }
    iCurrentTotalHeath = iHP + iItemHat_Hp + iItemShield_Hp;
    ZOMBIE->ShowHpBar(iOriginalHp > 0 ? iCurrentTotalHeath / iOriginalHp : 0.0f);
}
