/*
 * Spends a shot, draws a bolt from the muzzle to a scattered point near the aim, and posts the hit
 * at once. Init spawns the bolt object that later shots reuse, and OnDestroy removes it. Without a
 * bolt object the gun still hits but draws nothing.
 */
#include "game/arsenal/Gun_Electric.hpp"

#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "game/arsenal/ArsenalSpawn.hpp"
#include "game/arsenal/ElectricLine.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"

using engine::Vector2;
using engine::Vector3;
using PO = TheEnumManager::POOLING_OBJECT;
using W = TheEnumManager::WEAPON;
using arsenal::TakeFromPool;

void Gun_Electric::Init() {
    if (!objElectricLine) return;
    engine::GameObject* copy = arsenal::SpawnAsPlaced(*objElectricLine);
    _electricLineCopy = copy;
    line_renderer = copy ? copy->GetComponentInChildren<ElectricLine>(true) : nullptr;
}

void Gun_Electric::OnDestroy() {
    // The bolt sits at the world root, outside the gun: it goes with its gun.
    if (engine::GameObject* copy = _electricLineCopy.get()) engine::Destroy(copy);
}

void Gun_Electric::Shot() {
    GunData* g = CurrentGun();
    if (!g || !SpendShot(g->m_data->bIsInfiniteAmmo || g->m_data->bIsDefaultGun)) return;
    FlashMuzzle(true);
    Services().PlaySound("sfx_gun_electric");
    const Vector2 target = SpreadTarget();
    const Vector2 start = MuzzlePosition();
    // The bolt is drawn in front of the field.
    vTargetOfBullet = Vector3(target.x, target.y, -40);
    vPosStart = Vector3(start.x, start.y, -40);
    // line_renderer is a plain pointer into the copy, so the reference to the copy is tested too
    // in case that object has gone first.
    if (line_renderer && _electricLineCopy) line_renderer->Shot(vPosStart, vTargetOfBullet);
    // The hit uses the flat target; the point at z = -40 serves the drawing.
    TheEventManager::PostEvent_OnBulletCompleted(W::stun_gun, target, fRangeOfGBullet, iDamageOfGun);
    CheckReserveAfterShot();
}
