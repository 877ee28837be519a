#include "game/content/ZombieTemplates.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Rig.hpp"
#include "game/content/zombies2_Templates.hpp"
#include "game/level/TextValue.hpp"
#include "game/level/TimeLife.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieData.hpp"

namespace content {
namespace {

using engine::GameObject;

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
    }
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

// Stand-ins for the effect objects, with the lifetime that ends them: the effects' own templates, drawn from
// their rigs, are registered after these under the same names and replace them.
engine::Prefab EffectPrefab(const std::string& name, float life, TimeLife::TYPE type, bool text = false) {
    return {name, [name, life, type, text](engine::World& world) {
                GameObject* g = world.CreateObject(name);
                auto* tl = g->AddComponent<TimeLife>();
                tl->fTimeLife = life;
                tl->eType = type;
                if (text) g->AddComponent<TextValue>();
                return g;
            }};
}

}  // namespace

void RegisterZombieTemplates() {
    for (int i = 0; i < TheEnumManager::Count<TheEnumManager::ZOMBIE>(); ++i) {
        const auto kind = static_cast<TheEnumManager::ZOMBIE>(i);
        engine::World::RegisterPrefab({"Zombie_" + std::string(TheEnumManager::ToName(kind)),
                                       [kind](engine::World& world) { return BuildZombie(world, kind); }});
    }
}

void RegisterZombieEffectTemplates() {
    using T = TimeLife::TYPE;
    engine::World::RegisterPrefab(EffectPrefab("Effect_blood_of_zombie", 3.0f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_zombie_blood_exploison", 0.3f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_fire_of_enemies", 4.0f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_effect_freeze", 30.0f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_text_blood", 0.8f, T::Active, true));
    engine::World::RegisterPrefab(EffectPrefab("Effect_remove_item", 1.0f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_main_exploison", 0.5f, T::Active));
    engine::World::RegisterPrefab(EffectPrefab("Effect_big_blood", 0.45f, T::Destroy));
    engine::World::RegisterPrefab(EffectPrefab("Effect_blood_boss", 0.45f, T::Destroy));
    engine::World::RegisterPrefab(EffectPrefab("Effect_explosion_boss", 0.7f, T::Destroy));
}

}  // namespace content
