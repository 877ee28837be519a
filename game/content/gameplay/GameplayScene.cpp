#include "game/content/gameplay/GameplayScene.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LayerRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/content/gameplay/Arsenal.hpp"
#include "game/content/gameplay/EffectsAndShots.hpp"
#include "game/content/gameplay/EndOfLevelPopups.hpp"
#include "game/content/gameplay/FieldCamera.hpp"
#include "game/content/gameplay/FieldHints.hpp"
#include "game/content/gameplay/FieldOrders.hpp"
#include "game/content/gameplay/Zombies.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/level/LevelStats.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/StartLevel.hpp"
#include "game/level/TheLevel.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace content {
namespace {

engine::GameObject* BuildLevel(engine::World& world) {
    engine::GameObject* root = world.CreateObject("Level");
    // The battlefield: the merged background behind everything, the foreground frame over the lane's edges.
    // Both span the whole view, so drawn as plain sprites they were two screens of blended pixels a frame. The
    // background is opaque everywhere and is drawn without blending; the frame is empty but for its edges and
    // is drawn as the pieces that hold its pixels.
    engine::GameObject* back = world.CreateObject("Background", root);
    auto* backRenderer = back->AddComponent<engine::LayerRenderer>();
    backRenderer->sortingOrder = kOrderBackground;
    backRenderer->opaque = true;
    engine::GameObject* front = world.CreateObject("BackgroundFrame", root);
    auto* frontRenderer = front->AddComponent<engine::LayerRenderer>();
    frontRenderer->sortingOrder = kOrderFrame;
    frontRenderer->cutToPixels = true;
    auto* level = root->AddComponent<TheLevel>();
    level->BACKGROUND = backRenderer;
    level->BACKGROUND_FRAME = frontRenderer;
    // The trigger spans the whole lane height along the wall's face, so every walker meets it whatever its row;
    // flyers and bosses keep to the right of it and shoot instead.
    auto* trigger = root->AddComponent<engine::BoxCollider2D>();
    trigger->isTrigger = true;
    trigger->size = {1.0f, 12.0f};
    trigger->offset = {kDefenseTriggerRight - 0.5f, -1.0f};

    engine::GameObject* target = world.CreateObject("StartLevel", root);
    target->transform().SetPosition(kStartTargetPosition);
    auto* barrel = target->AddComponent<engine::SpriteRenderer>();
    barrel->SetSprite("sprites/world/start/barrel");
    barrel->sortingOrder = 0;
    auto* start = target->AddComponent<StartLevel>();
    engine::GameObject* bar = world.CreateObject("hp_bar", target);
    bar->transform().SetLocalPosition({0, 1.1f, 0});
    start->_tranOfHpBar = &bar->transform();
    AddStartHint(world, target);
    return root;
}

}  // namespace

void BuildGameplayScene(engine::World& world) {
    FieldCamera(world)->backgroundColor = engine::Color::FromHex("#16161d");

    engine::GameObject* pools = world.CreateObject("TheObjectPoolingManager");
    auto* pm = pools->AddComponent<TheObjectPoolingManager>();
    AddEffectPools(*pm);
    BuildZombieManager(world);

    engine::GameObject* controller = world.CreateObject("MainCode_Gameplay");
    controller->AddComponent<MainCode_Gameplay>();
    controller->AddComponent<LevelStats>();

    AddEffectSceneObjects(world);
    AddArsenalPools(*pm);
    BuildArsenal(world);
    BuildAimReticle(world);
}

void RegisterGameplayContent() {
    RegisterSharedContent();
    RegisterEndOfLevelPopups();
    RegisterArsenalTemplates();
    RegisterEffectAndShotTemplates();
    RegisterZombieTemplates();
    for (int n = 1; n <= 45; ++n)
        engine::World::RegisterPrefab({"Levels/Level_" + std::to_string(n), BuildLevel});
    engine::World::RegisterScene("Gameplay", BuildGameplayScene);
}

}  // namespace content
