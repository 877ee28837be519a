#include "game/content/gameplay/Zombies.hpp"

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Rig.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/content/gameplay/FieldOrders.hpp"
#include "game/level/FlyingZombie.hpp"
#include "game/level/HitFlash.hpp"
#include "game/level/NormalZombie.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieBoss.hpp"
#include "game/level/ZombieData.hpp"

namespace content {
namespace {

using engine::GameObject;
using ZOMBIE = TheEnumManager::ZOMBIE;

engine::Transform* FindNamed(engine::Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t;
    for (engine::Transform* c : t.children())
        if (engine::Transform* f = FindNamed(*c, name)) return f;
    return nullptr;
}

// The zombie component a kind's template carries: a boss's, a flyer's or a walker's, as the catalogue record marks
// the kind.
Zombie* AddZombieBehaviour(GameObject& obj, ZOMBIE kind) {
    const ZombieData* data = engine::Resources::Load<ZombieData>(ZombieData::ResourcePath(kind));
    if (data && data->bIsBoss) return obj.AddComponent<ZombieBoss>();
    if (data && data->bIsFlying) return obj.AddComponent<FlyingZombie>();
    return obj.AddComponent<NormalZombie>();
}

void CollectFlashParts(engine::Transform& t, std::vector<engine::SpriteRenderer*>& out) {
    if (t.gameObject().name() == "hp_bar") return;
    if (auto* r = t.gameObject().GetComponent<engine::SpriteRenderer>()) out.push_back(r);
    for (engine::Transform* c : t.children())
        CollectFlashParts(*c, out);
}

// After the template's parts and points exist: the muzzle, the bullets, the boss's bar.
void FinishZombieTemplate(GameObject& obj, Zombie& zombie) {
    engine::Transform* muzzle = FindNamed(obj.transform(), "point_muzzle");
    if (!muzzle) muzzle = FindNamed(obj.transform(), "muzzle");
    const std::string kind(TheEnumManager::ToName(zombie.DATA ? zombie.DATA->eZombie : ZOMBIE::zombie_1));
    if (auto* flyer = dynamic_cast<FlyingZombie*>(&zombie)) {
        flyer->m_TranOfOriginalBulletPos = muzzle;
        flyer->sprBullet = "sprites/projectiles/zombie_bullet_" + kind;
        flyer->vScaleOfBullet = {1, 1, 1};
    } else if (auto* boss = dynamic_cast<ZombieBoss*>(&zombie)) {
        boss->m_TranOfOriginalBulletPos = muzzle;
        // A boss's HP shows on the HUD's boss bar; a small bar over it would stay full all fight.
        if (engine::Transform* bar = FindNamed(obj.transform(), "hp_bar")) bar->gameObject().SetActive(false);
        if (const engine::Prefab* p = engine::World::FindPrefab("BossBullet_" + kind)) boss->prefabBossBullet = *p;
    }
}

GameObject* BuildZombie(engine::World& world, TheEnumManager::ZOMBIE kind) {
    const std::string name(TheEnumManager::ToName(kind));
    GameObject* obj = world.CreateObject("Zombie_" + name);
    obj->SetTag("Zombie");
    const std::string folder = "sprites/zombies/" + name;
    // The drawing and its animator live on a child at the zombie's origin: the clips pose only the rig's parts,
    // the zombie's own transform is the one that walks, and what hangs off the zombie (HP bar, effects) is
    // never posed by a clip.
    GameObject* body = world.CreateObject("body", obj);
    engine::Rig* rig = engine::Rig::Build(*body, folder, kOrderZombies);
    if (!rig) return obj;
    Zombie* z = AddZombieBehaviour(*obj, kind);
    z->DATA = engine::Resources::Load<ZombieData>(ZombieData::ResourcePath(kind));
    auto* animator = body->AddComponent<engine::Animator>();
    animator->Load(folder + "/anims");
    z->m_animator = animator;

    auto slot = [&](const char* n) -> GameObject* {
        engine::Transform* t = rig->Slot(n);
        if (!t) return nullptr;
        t->gameObject().SetActive(false);  // an empty slot draws nothing
        return &t->gameObject();
    };
    z->sprItem_Hat = slot("hat");
    z->sprItem_Weapon = slot("weapon");
    z->sprItem_Shield = slot("shield");
    z->_tranOfCenter = rig->Point("center");
    z->_tranOfFreeze = rig->Point("freeze");
    // A boss shows its HP on the HUD's boss bar instead of a small bar over its head.
    engine::Transform* anchor = z->DATA && z->DATA->bIsBoss ? nullptr : rig->Point("hp_bar");
    if (anchor) {
        GameObject* bar = world.CreateObject("hp_bar", &anchor->gameObject());
        if (engine::Rig* barRig = engine::Rig::Build(*bar, "sprites/effects/hp_bar", kOrderZombies + 1))
            z->_tranOfHpBar = barRig->Part("fill");
        z->_objHpBar = bar;
        bar->SetActive(false);  // until the first hit
    }
    // The flash and flinch of a hit play on the drawing's parts and items, not on the bar over the head.
    auto* flash = obj->AddComponent<HitFlash>();
    flash->body = &body->transform();
    CollectFlashParts(body->transform(), flash->parts);
    z->_hitFlash = flash;
    const engine::RigData& data = *rig->data();
    auto* box = obj->AddComponent<engine::BoxCollider2D>();
    box->offset = data.hitboxCenter;
    box->size = data.hitboxSize;
    if (auto it = data.effectScale.find("freeze"); it != data.effectScale.end())
        z->vScaleOfFree = {it->second.x, it->second.y, 1};
    if (auto it = data.effectScale.find("fire"); it != data.effectScale.end())
        z->vScaleOfFire = {it->second.x, it->second.y, 1};
    FinishZombieTemplate(*obj, *z);
    return obj;
}

}  // namespace

void RegisterZombieTemplates() {
    for (int i = 0; i < TheEnumManager::Count<TheEnumManager::ZOMBIE>(); ++i) {
        const auto kind = static_cast<TheEnumManager::ZOMBIE>(i);
        engine::World::RegisterPrefab({"Zombie_" + std::string(TheEnumManager::ToName(kind)),
                                       [kind](engine::World& world) { return BuildZombie(world, kind); }});
    }
}

TheZombieManager* BuildZombieManager(engine::World& world) {
    engine::GameObject* zombies = world.CreateObject("TheZombieManager");
    auto* zm = zombies->AddComponent<TheZombieManager>();
    zm->LIST_ZOMBIE_IN_GAME = TheZombieManager::LoadCatalogue();
    // The kinds that shoot (the flyers) each have a shot sprite of their own, the one their templates fire.
    for (const ZombieData* zd : zm->LIST_ZOMBIE_IN_GAME)
        if (zd && zd->bIsFlying)
            zm->LIST_SPRITE_BULLET.push_back(
                {zd->eZombie, "sprites/projectiles/zombie_bullet_" + std::string(TheEnumManager::ToName(zd->eZombie))});
    return zm;
}

}  // namespace content
