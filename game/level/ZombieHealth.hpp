// The HP record of one spawned zombie: body HP plus what a hat and a shield add, and the damage of one attack.
// Made again (Renew) for every spawn, after the items are chosen, because the item HP is derived from them.
#pragma once

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

class Zombie;

class ZombieHealth {
public:
    // Reads the zombie's kind, items, the level number and the running wave.
    explicit ZombieHealth(Zombie* zombie);
    // The record of a new spawn of `zombie` in `slot`: a pooled zombie's record from its last life takes the new
    // one's values, so a spawn allocates nothing once every zombie of the pool has lived once.
    static void Renew(std::unique_ptr<ZombieHealth>& slot, Zombie* zombie);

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
