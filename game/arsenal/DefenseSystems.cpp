/*
 * Turns the equipped defenses into a list of HP pools, drains them as zombies hit, and keeps the
 * HP bar, the fires and the damage sprites in step. Init has to run before the first hit, because
 * it fills the list and the total against which the ratios are measured. Reduce recomputes what is
 * left, ends the level at zero, and only then refreshes the displays, so they show the state after
 * the hit.
 */
#include "game/arsenal/DefenseSystems.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "game/arsenal/ArsenalSpawn.hpp"
#include "game/arsenal/DefenseLook.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

void DefenseSystems::Init() {
    LIST_DEFENSE.clear();
    if (TheWeaponManager* weapons = TheWeaponManager::Instance()) {
        for (const auto& defense : weapons->LIST_DEFENSE) {
            if (!defense || !defense->m_Data || !defense->m_Data->bEquiped) continue;
            UnitDefense unit;
            unit._defense = defense->m_Data->eDefense;
            unit.fDefenseValue = static_cast<float>(defense->GetDefense(defense->m_Data->eLevel));
            unit.fFullValue = unit.fDefenseValue;
            if (!defense->m_Data->bDefault) {
                if (const engine::Prefab* prefab = engine::World::FindPrefab(defense->objDefense))
                    unit.objDefense = arsenal::SpawnAsPlaced(*prefab);
                else
                    engine::Log("Arsenal").warn("no template '{}' for a defense line", defense->objDefense);
            }
            LIST_DEFENSE.push_back(unit);
        }
    }
    iTotalDefenseUnit = static_cast<int>(LIST_DEFENSE.size());
    // GetCurrentDefense also stores its sum in fCurrentDefense, so the bar drawn next already has
    // both numbers and starts full.
    fTotalDefense = GetCurrentDefense();
    ShowBar();
    ShowDamage();
}

void DefenseSystems::HandleZombieAttack(float _damage) {
    Reduce(_damage);
}

void DefenseSystems::Reduce(float _damage) {
    // With units of 100 and 50, a hit of 120 empties the first, carries 20 over and leaves the
    // second at 30. A unit already at 0 fails both tests and is passed over.
    for (UnitDefense& unit : LIST_DEFENSE) {
        if (_damage <= unit.fDefenseValue) {
            unit.fDefenseValue -= _damage;
            _damage = 0;
        } else if (unit.fDefenseValue > 0) {
            _damage -= unit.fDefenseValue;
            unit.fDefenseValue = 0;
        }
    }
    fCurrentDefense = GetCurrentDefense();
    // With no defense equipped the sum is 0, so the first hit already ends the level.
    if (fCurrentDefense <= 0) {
        fCurrentDefense = 0;
        if (MainCode_Gameplay* g = MainCode_Gameplay::Instance())
            g->SetGameStartus(MainCode_Gameplay::GAME_STATUS::gameover);
    }
    ShowBar();
    LightFires();
    ShowDamage();
}

float DefenseSystems::GetCurrentDefense() {
    float sum = 0;
    for (const UnitDefense& unit : LIST_DEFENSE)
        sum += unit.fDefenseValue;
    fCurrentDefense = sum;
    return sum;
}

float DefenseSystems::GetFactorDefense() const {
    return fTotalDefense > 0 ? fCurrentDefense / fTotalDefense : 0.0f;
}

// The pointer reaches into LIST_DEFENSE, so it must not be kept across another Init. A kind that
// isn't equipped gives null.
DefenseSystems::UnitDefense* DefenseSystems::GetDefense(TheEnumManager::DEFENSE _kind) {
    for (UnitDefense& unit : LIST_DEFENSE)
        if (unit._defense == _kind) return &unit;
    return nullptr;
}

void DefenseSystems::ShowBar() const {
    MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    if (!g) return;
    // The casts drop the fraction: 99.7 left of 100 reads "99/100".
    const std::string text =
        std::to_string(static_cast<int>(fCurrentDefense)) + "/" + std::to_string(static_cast<int>(fTotalDefense));
    g->ShowHpBar(GetFactorDefense(), text);
}

// Each threshold is tested against the ratio as it stands after the fires before it, so one heavy hit can
// light all three at once; the fires stay for the rest of the level.
void DefenseSystems::LightFires() {
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
    auto light = [&](const engine::Prefab* prefab) {
        if (prefab && prefab->build) arsenal::SpawnAsPlaced(*prefab);
    };
    // The total is checked here because a level without defenses has a ratio of 0 and would
    // otherwise burn. The later steps need no such check, as they wait for the index set here. The
    // index moves on even when no fire could be spawned.
    if (GetFactorDefense() < 0.6f && iIndexOfFireOfHome == 1 && fTotalDefense > 0) {
        light(pools ? &pools->preabFireOfHome_level1 : nullptr);
        iIndexOfFireOfHome = 2;
    }
    if (GetFactorDefense() < 0.4f && iIndexOfFireOfHome == 2) {
        light(pools ? &pools->preabFireOfHome_level2 : nullptr);
        iIndexOfFireOfHome = 3;
    }
    if (GetFactorDefense() < 0.3f && iIndexOfFireOfHome == 3) {
        light(pools ? &pools->preabFireOfHome_level3 : nullptr);
        iIndexOfFireOfHome = 4;
    }
}

void DefenseSystems::ShowDamage() {
    auto show = [](engine::GameObject* obj, float fraction) {
        if (DefenseLook* look = obj ? obj->GetComponent<DefenseLook>() : nullptr) look->Show(fraction);
    };
    for (const UnitDefense& unit : LIST_DEFENSE) {
        // A unit without a recorded full value counts its present HP as full, which also keeps the
        // division away from zero.
        const float full = unit.fFullValue > 0 ? unit.fFullValue : unit.fDefenseValue;
        show(unit.objDefense.get(), full > 0 ? unit.fDefenseValue / full : 0.0f);
    }
    // With no defense at all there is nothing to batter: the wall stands as drawn.
    show(objHomeWall.get(), fTotalDefense > 0 ? GetFactorDefense() : 1.0f);
}
