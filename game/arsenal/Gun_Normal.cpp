/*
 * Pays for a shot, then sends one pooled bullet, angled from the muzzle towards a scattered point
 * near the aim.
 */
#include "game/arsenal/Gun_Normal.hpp"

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

void Gun_Normal::Shot() {
    GunData* g = CurrentGun();
    if (!g || !SpendShot(g->m_data->bIsInfiniteAmmo || g->m_data->bIsDefaultGun)) return;
    FlashMuzzle(true);
    Services().PlayGunSound(g->m_data->eWeapon);
    // The scattered point is drawn once and kept, because a second call would give another point
    // and the bullet's angle would no longer match its target.
    vTargetOfBullet = SpreadTarget();
    fAngelZ = GetRoatateZ(MuzzlePosition(), vTargetOfBullet);
    _bullet = TakeFromPool(PO::bullet);
    if (engine::GameObject* obj = _bullet.get()) {
        if (Bullet* b = obj->GetComponent<Bullet>())
            b->SetBullet(g->m_data->eWeapon, MuzzlePosition(), vTargetOfBullet, fAngelZ, fRangeOfGBullet, iDamageOfGun,
                         sprBullet, vScaleOfBullet);
        obj->SetActive(true);
    }
    // Checked after the launch, so the last round still flies before the empty reserve is
    // announced.
    CheckReserveAfterShot();
}
