/*
 * Sets up the battle scene in two stages. RegisterGameplayContent files builder functions under
 * names, and building the scene called "Gameplay" later runs BuildGameplayScene. That function
 * looks its effect templates up by name, so registration has to come first. The pool manager is
 * the shared piece: this code, the zombie effects and the arsenal each add their pools to it while
 * the scene is being built. The level is not among the scene's own objects; BuildLevel makes it
 * when one of the level templates is used.
 */
#include "game/content/GameplayScene.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/content/ZombieTemplates.hpp"
#include "game/content/arsenal_Content.hpp"
#include "game/content/zombies2_Templates.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/StartLevel.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/ZombieData.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace content {
namespace {

using POOL = TheEnumManager::POOLING_OBJECT;

// No level number reaches this builder, so it sets no picture on the two background renderers and
// hands them to TheLevel instead.
engine::GameObject* BuildLevel(engine::World& world) {
    engine::GameObject* root = world.CreateObject("Level");
    // The battlefield: the merged background behind everything, the foreground frame over the lane's edges.
    engine::GameObject* back = world.CreateObject("Background", root);
    auto* backRenderer = back->AddComponent<engine::SpriteRenderer>();
    backRenderer->sortingOrder = -100;
    engine::GameObject* front = world.CreateObject("BackgroundFrame", root);
    auto* frontRenderer = front->AddComponent<engine::SpriteRenderer>();
    frontRenderer->sortingOrder = 70;
    auto* level = root->AddComponent<TheLevel>();
    level->BACKGROUND = backRenderer;
    level->BACKGROUND_FRAME = frontRenderer;
    // The trigger spans the whole lane height along the wall's face, so every walker meets it whatever its row;
    // flyers and bosses keep to the right of it and shoot instead.
    auto* trigger = root->AddComponent<engine::BoxCollider2D>();
    trigger->isTrigger = true;
    // The box is 1 wide and its centre lies half a unit left of kDefenseTriggerRight, so with the
    // root at the origin it covers x from -3.6 to -2.6 and y from -7 to 5. A change of width needs
    // the 0.5 changed with it, or the right edge leaves the line where walkers strike.
    trigger->size = {1.0f, 12.0f};
    trigger->offset = {kDefenseTriggerRight - 0.5f, -1.0f};

    engine::GameObject* target = world.CreateObject("StartLevel", root);
    target->transform().SetPosition(kStartTargetPosition);
    auto* barrel = target->AddComponent<engine::SpriteRenderer>();
    barrel->SetSprite("sprites/world/start/barrel");
    // Between the background's -100 and the frame's 70, so the barrel shows in front of the one
    // and behind the other.
    barrel->sortingOrder = 0;
    auto* start = target->AddComponent<StartLevel>();
    engine::GameObject* bar = world.CreateObject("hp_bar", target);
    // Local to the barrel, so the bar stays 1.1 above it when kStartTargetPosition changes.
    bar->transform().SetLocalPosition({0, 1.1f, 0});
    start->_tranOfHpBar = &bar->transform();
    return root;
}

// Gives null when no template has that name; each caller checks for it before copying the
// template.
const engine::Prefab* Effect(const char* name) {
    return engine::World::FindPrefab(std::string("Effect_") + name);
}

}  // namespace

void BuildGameplayScene(engine::World& world) {
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color::FromHex("#16161d");

    engine::GameObject* pools = world.CreateObject("TheObjectPoolingManager");
    auto* pm = pools->AddComponent<TheObjectPoolingManager>();
    // Sizes from a busy wave: about forty zombies on the field, a few dying at once.
    const struct {
        POOL kind;
        const char* effect;
        int count;
    } entries[] = {
        {POOL::blood_of_zombie, "blood_of_zombie", 20}, {POOL::zombie_blood_exploison, "zombie_blood_exploison", 20},
        {POOL::fire_of_enemies, "fire_of_enemies", 20}, {POOL::effect_freeze, "effect_freeze", 20},
        {POOL::text_blood, "text_blood", 30},           {POOL::remove_item, "remove_item", 10},
        {POOL::main_exploison, "main_exploison", 5},
    };
    // A kind without a registered template simply gets no pool, and the remaining kinds are still
    // added.
    for (const auto& e : entries)
        if (const engine::Prefab* p = Effect(e.effect))
            pm->LIST_POOLING_OBECJT.push_back(TheObjectPoolingManager::PoolingObject::Make(e.kind, *p, e.count));
    AddZombieEffectPools(*pm);
    if (const engine::Prefab* p = Effect("big_blood")) pm->prefabBigBlood = *p;
    if (const engine::Prefab* p = Effect("blood_boss")) pm->prefabBloodBoss = *p;
    if (const engine::Prefab* p = Effect("explosion_boss")) pm->prefabExplosionBoss = *p;

    engine::GameObject* zombies = world.CreateObject("TheZombieManager");
    auto* zm = zombies->AddComponent<TheZombieManager>();
    zm->LIST_ZOMBIE_IN_GAME = TheZombieManager::LoadCatalogue();
    // The kinds that shoot (the flyers) each have a shot sprite of their own, the one their templates fire.
    for (const ZombieData* z : zm->LIST_ZOMBIE_IN_GAME)
        if (z && z->bIsFlying)
            zm->LIST_SPRITE_BULLET.push_back(
                {z->eZombie, "sprites/projectiles/zombie_bullet_" + std::string(TheEnumManager::ToName(z->eZombie))});

    engine::GameObject* controller = world.CreateObject("MainCode_Gameplay");
    controller->AddComponent<MainCode_Gameplay>();

    AddEffectSceneObjects(world);
    arsenal_content::AddPools(*pm);
    arsenal_content::BuildArsenal(world);
}

void RegisterGameplayContent() {
    arsenal_content::RegisterArsenalContent();
    RegisterZombieEffectTemplates();
    RegisterZombieShotAndEffectTemplates();
    RegisterZombieTemplates();
    // The bound is inclusive, giving Level_1 to Level_45, all with the same builder.
    for (int n = 1; n <= 45; ++n)
        engine::World::RegisterPrefab({"Levels/Level_" + std::to_string(n), BuildLevel});
    engine::World::RegisterScene("Gameplay", BuildGameplayScene);
}

}  // namespace content
