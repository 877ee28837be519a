/*
 * Pays for a shot, then sends one pooled flame from the muzzle towards a scattered point near the
 * aim; a refused shot ends before flash, sound and flame.
 */
#include "game/arsenal/Gun_Fire.hpp"

#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "game/arsenal/ArsenalSpawn.hpp"
#include "game/arsenal/Bullet.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"

using engine::Vector2;
using engine::Vector3;
using PO = TheEnumManager::POOLING_OBJECT;
using W = TheEnumManager::WEAPON;
using arsenal::TakeFromPool;

void Gun_Fire::Shot() {
    GunData* g = CurrentGun();
    if (!g || !SpendShot(g->m_data->bIsInfiniteAmmo || g->m_data->bIsDefaultGun)) return;
    FlashMuzzle(false);
    Services().PlaySound("sfx_gun_firegun");
    vTargetOfBullet = SpreadTarget();
    _bullet = TakeFromPool(PO::bullet_fire);
    if (engine::GameObject* obj = _bullet.get()) {
        // Gun_Normal computes an angle for the fourth argument; the flame passes 0 whatever its
        // direction. It is set up before being activated, so it becomes active with its target
        // known.
        if (Bullet* b = obj->GetComponent<Bullet>())
            b->SetBullet(W::firegun, MuzzlePosition(), vTargetOfBullet, 0, fRangeOfGBullet, iDamageOfGun);
        obj->SetActive(true);
    }
    CheckReserveAfterShot();
}
