/*
 * Fires a rocket in two steps: Shot only starts a short delay, and Deshot then pays for the shot,
 * builds the path and launches a pooled rocket. Gun, ammunition and aim are read in Deshot, so
 * they count as they stand at launch, not at the trigger. UpdateRoad has to come before the
 * rocket's setup, because it fills the waypoint list handed over there.
 */
#include "game/arsenal/Gun_Bazoka.hpp"

#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "game/arsenal/ArsenalSpawn.hpp"
#include "game/arsenal/BulletBazoka.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"

using engine::Vector2;
using engine::Vector3;
using PO = TheEnumManager::POOLING_OBJECT;
using W = TheEnumManager::WEAPON;
using arsenal::TakeFromPool;

void Gun_Bazoka::Init() {
    iTotalFar = GROUP_PATH_FAR ? GROUP_PATH_FAR->childCount() : 0;
    iTotalNear = GROUP_PATH_NEAR ? GROUP_PATH_NEAR->childCount() : 0;
    iTotalCloser = GROUP_PATH_CLOSER ? GROUP_PATH_CLOSER->childCount() : 0;
}

void Gun_Bazoka::Shot() {
    Invoke(&Gun_Bazoka::Deshot, 0.05f);
}

void Gun_Bazoka::UpdateRoad(Vector2 _target) {
    LIST_PATH.clear();
    // Both limits belong to the near path: x = 5.7 and x = 0.5 are near, while 0.4 is already
    // close.
    engine::Transform* group = _target.x > kFarFrom     ? GROUP_PATH_FAR
                               : _target.x >= kNearFrom ? GROUP_PATH_NEAR
                                                        : GROUP_PATH_CLOSER;
    // The group's last waypoint gives way to the aim point: four children yield three of their
    // positions and then the target.
    if (group) {
        for (engine::Transform* child : group->children())
            LIST_PATH.push_back(Vector2(child->position()));
    }
    // A path group without waypoints still flies straight at the aim point.
    if (LIST_PATH.empty())
        LIST_PATH.push_back(_target);
    else
        LIST_PATH.back() = _target;
}

void Gun_Bazoka::Deshot() {
    GunData* g = CurrentGun();
    if (!g || !SpendShot(g->m_data->bIsInfiniteAmmo || g->m_data->bIsDefaultGun)) return;
    FlashMuzzle(false);
    Services().PlaySound("sfx_gun_bazoka");
    if (m_animator) m_animator->Play(aniGunShake, -1, 0);
    UpdateRoad(vInputPos);
    objBullet = TakeFromPool(PO::bullet_of_bazoka);
    if (engine::GameObject* obj = objBullet.get()) {
        if (BulletBazoka* rocket = obj->GetComponent<BulletBazoka>())
            rocket->Setup(LIST_PATH, fRangeOfGBullet, iDamageOfGun);
        // UpdateRoad leaves at least one waypoint, so front() is valid here.
        obj->transform().SetPosition(Vector3(LIST_PATH.front().x, LIST_PATH.front().y, 0));
        obj->transform().SetRotation(m_tranform->rotation());
        obj->SetActive(true);
    }
    CheckReserveAfterShot();
}
