// The HP record of one spawned zombie: body HP plus what a hat and a shield add, and the damage of one attack.
// A new one is made for every spawn, after the items are chosen, because the item HP is derived from them.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

class Zombie;

class ZombieHealth {
public:
    // Reads the zombie's kind, items, the level number and the running wave.
    explicit ZombieHealth(Zombie* zombie);

    Zombie* ZOMBIE;
    float iHP = 0;
    float iItemHat_Hp = 0;
    float iItemShield_Hp = 0;
    float iOriginalHp = 0;
    float iCurrentTotalHeath = 0;
    float fDamage = 0;
    engine::Ref<engine::GameObject> _textBlood;

    // Shows the whole hit as a damage number; the shield takes it first, then the hat, then the body.
    void ReduceHp(float _value);
    float GetDamage() const { return fDamage; }
    float GetFactorOfHp();

private:
    // The hit's damage number over the zombie (see TextValue).
    void ShowDamage(float _value);
};
