// The defense lines of one level as one pool of hit points: every equipped defense is a unit; a zombie hit is
// absorbed unit by unit in list order (damage spills over from a broken unit to the next); at 0 the level is
// lost. Lights the home's fires as the total falls and shows each defense's damage on its object (DefenseLook).
// A plain object owned by the Soldier.
#pragma once

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/TheEnumManager.hpp"

class DefenseSystems {
public:
    struct UnitDefense {
        TheEnumManager::DEFENSE _defense = TheEnumManager::DEFENSE::home;
        float fDefenseValue = 0;
        engine::Ref<engine::GameObject> objDefense;  // none for a default defense
        float fFullValue = 0;                        // the HP it started the level with
    };

    int iTotalDefenseUnit = 0;
    std::vector<UnitDefense> LIST_DEFENSE;
    int iIndexOfFireOfHome = 1;
    float fTotalDefense = 0;
    float fCurrentDefense = 0;
    // The home's front wall, drawn by the battlefield for the default defense; it shows the damage of the whole
    // line, as the home's fires do.
    engine::Ref<engine::GameObject> objHomeWall;

    void Init();
    void HandleZombieAttack(float _damage);
    void Reduce(float _damage);
    float GetCurrentDefense();
    // Current over total; 0 when the level has no defense at all (nothing is standing).
    float GetFactorDefense() const;
    UnitDefense* GetDefense(TheEnumManager::DEFENSE _kind);

private:
    void ShowBar() const;
    void LightFires();
    // Each defense object shows its own unit's HP left; the home wall shows the whole line's.
    void ShowDamage();
};
