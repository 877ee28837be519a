// Index: guns · projectiles and smoke · defense lines and fires · the soldier, paths and supports.
#include "game/content/gameplay/Arsenal.hpp"

#include <string>

#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Rig.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/arsenal/AutoPlay.hpp"
#include "game/arsenal/Bullet.hpp"
#include "game/arsenal/BulletBazoka.hpp"
#include "game/arsenal/BulletFire.hpp"
#include "game/arsenal/DefenseLook.hpp"
#include "game/arsenal/DesktopControls.hpp"
#include "game/arsenal/ElectricLine.hpp"
#include "game/arsenal/Gun_Bazoka.hpp"
#include "game/arsenal/Gun_Electric.hpp"
#include "game/arsenal/Gun_Fire.hpp"
#include "game/arsenal/Gun_Normal.hpp"
#include "game/arsenal/Gun_Shotgun.hpp"
#include "game/arsenal/ItemOfSupport.hpp"
#include "game/arsenal/MuzzleFlash.hpp"
#include "game/arsenal/SmockOfBazoka.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/arsenal/TheSupportManager.hpp"
#include "game/content/gameplay/FieldCamera.hpp"
#include "game/content/gameplay/FieldOrders.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/services/TheObjectPoolingManager.hpp"
#include "game/services/TheUiManager.hpp"

using engine::GameObject;
using engine::Prefab;
using engine::Vector3;
using engine::World;
using W = TheEnumManager::WEAPON;
using PO = TheEnumManager::POOLING_OBJECT;

namespace content {
namespace {

engine::SpriteRenderer* AddSprite(GameObject* obj, const std::string& path, int order) {
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(path);
    sr->sortingOrder = order;
    return sr;
}

// --- guns -----------------------------------------------------------------------------------------------------

// The gun's "shooting" clip is a one-shot kick that settles back into "idle".
engine::Animator* GunAnimator(GameObject* root, const std::string& folder) {
    auto* animator = root->AddComponent<engine::Animator>();
    animator->Load(folder + "/anims");
    animator->AddTransition({"shooting", "idle", {}, true});
    return animator;
}

template <class Variant>
GameObject* BuildGun(World& world, W kind) {
    const std::string name = std::string(TheEnumManager::ToName(kind));
    const std::string folder = "sprites/weapons/" + name;
    GameObject* root = world.CreateObject("Gun_" + name);
    auto* gun = root->AddComponent<Variant>();
    engine::Rig* rig = engine::Rig::Build(*root, folder, kOrderGun);
    gun->m_animator = GunAnimator(root, folder);
    // The flash part is the muzzle: shots start there and show it.
    if (engine::Transform* flash = rig ? rig->Part("flash") : nullptr) {
        flash->gameObject().AddComponent<MuzzleFlash>();
        gun->objBeam = &flash->gameObject();
    } else if (engine::Transform* muzzle = rig ? rig->Point("muzzle") : nullptr) {
        gun->objBeam = &muzzle->gameObject();
    }
    return root;
}

void RegisterGun(W kind, std::function<GameObject*(World&)> build) {
    World::RegisterPrefab(Prefab{"Gun_" + std::string(TheEnumManager::ToName(kind)), std::move(build)});
}

void RegisterGuns() {
    for (W k : {W::colt_python, W::fn_p90, W::ak47, W::m16, W::m134})
        RegisterGun(k, [k](World& w) { return BuildGun<Gun_Normal>(w, k); });
    for (W k : {W::shotgun, W::shotgun2barrel})
        RegisterGun(k, [k](World& w) { return BuildGun<Gun_Shotgun>(w, k); });
    RegisterGun(W::firegun, [](World& w) { return BuildGun<Gun_Fire>(w, W::firegun); });
    RegisterGun(W::stun_gun, [](World& w) {
        GameObject* root = BuildGun<Gun_Electric>(w, W::stun_gun);
        root->GetComponent<Gun_Electric>()->objElectricLine = World::FindPrefab("ElectricLine");
        return root;
    });
    RegisterGun(W::bazoka, [](World& w) {
        GameObject* root = BuildGun<Gun_Bazoka>(w, W::bazoka);
        // The path groups are scene objects (BuildArsenal); found by name when the gun is made.
        auto* gun = root->GetComponent<Gun_Bazoka>();
        if (GameObject* far = engine::FindObject("PathOfRocket_Far")) gun->GROUP_PATH_FAR = &far->transform();
        if (GameObject* near = engine::FindObject("PathOfRocket_Near")) gun->GROUP_PATH_NEAR = &near->transform();
        if (GameObject* close = engine::FindObject("PathOfRocket_Closer")) gun->GROUP_PATH_CLOSER = &close->transform();
        return root;
    });
}

// --- projectiles and effects ------------------------------------------------------------------------------------

GameObject* BuildBullet(World& w, const char* name, const std::string& sprite, float speed) {
    GameObject* obj = w.CreateObject(name);
    AddSprite(obj, sprite, kOrderProjectiles);
    obj->AddComponent<Bullet>()->fSpeed = speed;
    return obj;
}

void RegisterProjectiles() {
    World::RegisterPrefab(Prefab{
        "Arsenal_Bullet", [](World& w) { return BuildBullet(w, "Bullet", "sprites/projectiles/pistol_bullet", 40); }});
    World::RegisterPrefab(Prefab{
        "Arsenal_Pellet", [](World& w) { return BuildBullet(w, "Pellet", "sprites/projectiles/shotgun_pellet", 34); }});
    World::RegisterPrefab(Prefab{"Arsenal_Flame", [](World& w) {
                                     GameObject* obj = BuildBullet(w, "Flame", "sprites/projectiles/flame_puff", 11);
                                     obj->AddComponent<BulletFire>();
                                     return obj;
                                 }});
    World::RegisterPrefab(Prefab{"Arsenal_Rocket", [](World& w) {
                                     GameObject* obj = w.CreateObject("Rocket");
                                     AddSprite(obj, "sprites/projectiles/rocket", kOrderProjectiles);
                                     obj->AddComponent<BulletBazoka>();
                                     return obj;
                                 }});
    World::RegisterPrefab(Prefab{"Arsenal_Smoke", [](World& w) {
                                     GameObject* obj = w.CreateObject("Smoke");
                                     AddSprite(obj, "sprites/projectiles/smoke_puff", kOrderProjectiles - 1);
                                     obj->transform().SetLocalScale(Vector3(1.2f, 1.2f, 1));
                                     obj->AddComponent<SmockOfBazoka>();
                                     return obj;
                                 }});
    World::RegisterPrefab(Prefab{"ElectricLine", [](World& w) {
                                     GameObject* obj = w.CreateObject("ElectricLine");
                                     auto* line = obj->AddComponent<engine::LineRenderer>();
                                     line->width = 0.22f;
                                     line->sortingOrder = kOrderProjectiles + 5;
                                     auto* bolt = obj->AddComponent<ElectricLine>();
                                     bolt->line_renderer = line;
                                     const engine::Sprite* a = engine::LoadSprite("sprites/projectiles/lightning_1");
                                     const engine::Sprite* b = engine::LoadSprite("sprites/projectiles/lightning_2");
                                     bolt->maThunder1 = {a ? a->texture : nullptr, engine::Color{0.85f, 0.95f, 1, 1}};
                                     bolt->maThunder2 = {b ? b->texture : nullptr, engine::Color{0.7f, 0.85f, 1, 1}};
                                     return obj;
                                 }});
    auto item = [](const char* name, TheEnumManager::SUPPORT kind, const char* sprite, float speed, float high) {
        World::RegisterPrefab(Prefab{name, [=](World& w) {
                                         GameObject* obj = w.CreateObject(name);
                                         AddSprite(obj, sprite, kOrderProjectiles);
                                         auto* it = obj->AddComponent<ItemOfSupport>();
                                         it->eSupport = kind;
                                         it->fSpeed = speed;
                                         it->fHigh = high;
                                         return obj;
                                     }});
    };
    item("Support_Grenade", TheEnumManager::SUPPORT::grenade, "sprites/supports/grenade", 1.4f, 2.0f);
    item("Support_Freeze", TheEnumManager::SUPPORT::freeze, "sprites/supports/freeze", 1.4f, 2.0f);
    item("Support_Poison", TheEnumManager::SUPPORT::poison, "sprites/supports/poison", 1.4f, 2.0f);
    // The big bomb drops from above its target: no arc, a straight fall.
    item("Support_BigBomb", TheEnumManager::SUPPORT::big_bomb, "sprites/supports/big_bomb", 1.3f, 0.0f);
}

// --- defense lines and fires ------------------------------------------------------------------------------------

// The battered looks swap in with the HP left: the metal plates and the thorn line by their own unit's, the home
// wall by the whole line's, at the thresholds where the home's fires light. A broken unit (0 HP) stays on the
// field as a wreck.
constexpr float kWrecked = 0;

DefenseLook* AddDefenseLook(GameObject* obj, const std::string& folder, const std::string& intact,
                            std::vector<DefenseLook::Stage> stages) {
    auto* look = obj->AddComponent<DefenseLook>();
    look->sprIntact = folder + intact;
    for (DefenseLook::Stage& s : stages)
        s.sprite = folder + s.sprite;
    look->STAGES = std::move(stages);
    return look;
}

const std::string kDefenseArt = "sprites/world/defense/";

void RegisterDefenses() {
    // The wall sprites are 8.3 units tall, pivot at their centre, hung from y 2.9.
    World::RegisterPrefab(
        Prefab{"Defense_metal", [](World& w) {
                   GameObject* obj = w.CreateObject("Defense_metal");
                   obj->transform().SetPosition(Vector3(-3.15f, -1.25f, 0));
                   AddSprite(obj, kDefenseArt + "metal", kOrderDefense);
                   AddDefenseLook(obj, kDefenseArt, "metal", {{0.5f, "metal_damaged"}, {kWrecked, "metal_wrecked"}});
                   return obj;
               }});
    World::RegisterPrefab(
        Prefab{"Defense_thorn", [](World& w) {
                   GameObject* obj = w.CreateObject("Defense_thorn");
                   obj->transform().SetPosition(Vector3(-2.6f, -1.25f, 0));
                   AddSprite(obj, kDefenseArt + "thorn", kOrderDefense + 1);
                   AddDefenseLook(obj, kDefenseArt, "thorn", {{0.5f, "thorn_damaged"}, {kWrecked, "thorn_wrecked"}});
                   return obj;
               }});
}

// The home is a default defense with no object of its own; its front wall is part of every battlefield.
GameObject* BuildHomeWall(World& world) {
    GameObject* obj = world.CreateObject("HomeWall");
    obj->transform().SetPosition(Vector3(-3.15f, -1.25f, 0));
    AddSprite(obj, kDefenseArt + "home_wall", kOrderHomeWall);
    AddDefenseLook(obj, kDefenseArt, "home_wall",
                   {{0.6f, "home_wall_damaged1"}, {0.4f, "home_wall_damaged2"}, {0.3f, "home_wall_damaged3"}});
    return obj;
}

Prefab FirePrefab(int level, Vector3 where) {
    const std::string name = "FireOfHome_" + std::to_string(level);
    return Prefab{name, [=](World& w) {
                      GameObject* obj = w.CreateObject(name);
                      obj->transform().SetPosition(where);
                      AddSprite(obj, "sprites/world/defense/home_fire" + std::to_string(level), kOrderHomeFire);
                      return obj;
                  }};
}

// Hands the scene's camera to the popup canvas once the managers are awake.
class PopupCanvasFollower : public engine::Component {
public:
    void Start() override {
        TheUiManager* ui = TheUiManager::Instance();
        if (!ui) return;
        ui->SetCameraForPopupCanvas(gameObject().GetComponent<engine::Camera>());
        // A level started straight from the command line never went through LoadScene: without this the popup
        // manager would still believe it is in the menu and refuse the level's end popups.
        if (!ui->bLoadingScene) ui->CURRENT_SCENE = TheUiManager::SCENE::Gameplay;
    }
};

// The weapon manager may be built in this same build (a level started straight from the command line) and so
// not registered yet: look for the component itself.
bool HasCatalogue(World& world) {
    if (TheWeaponManager::Instance()) return true;
    for (engine::Transform* root : world.RootTransforms())
        if (root->gameObject().GetComponent<TheWeaponManager>() && !root->gameObject().destroyed()) return true;
    return false;
}

}  // namespace

void RegisterArsenalTemplates() {
    RegisterProjectiles();
    RegisterDefenses();
    RegisterGuns();
}

void AddArsenalPools(TheObjectPoolingManager& pools) {
    RegisterArsenalTemplates();
    auto add = [&](PO kind, const char* prefab, int count) {
        if (const Prefab* p = World::FindPrefab(prefab)) pools.AddPooling(kind, *p, count);
    };
    add(PO::bullet, "Arsenal_Bullet", 30);
    add(PO::bullet_of_shotgun, "Arsenal_Pellet", 8);
    add(PO::bullet_fire, "Arsenal_Flame", 30);
    add(PO::bullet_of_bazoka, "Arsenal_Rocket", 3);
    add(PO::smock_of_bazoka, "Arsenal_Smoke", 60);
    add(PO::support_grenade, "Support_Grenade", 2);
    add(PO::support_freeze, "Support_Freeze", 2);
    add(PO::support_poison, "Support_Poison", 2);
    add(PO::support_bigbom, "Support_BigBomb", 2);
    // Where the fires sit on the home: on the wall, on the yard's crates, low on the wall.
    pools.preabFireOfHome_level1 = FirePrefab(1, Vector3(-3.2f, 1.0f, 0));
    pools.preabFireOfHome_level2 = FirePrefab(2, Vector3(-8.0f, -2.3f, 0));
    pools.preabFireOfHome_level3 = FirePrefab(3, Vector3(-3.2f, -2.6f, 0));
}

Arsenal BuildArsenal(World& world) {
    RegisterArsenalTemplates();
    Arsenal out;
    // Without the catalogue (a gameplay scene built alone by a level test or tool) there is nothing to arm, and
    // an empty defense line would lose the level at the first blow.
    if (!HasCatalogue(world)) return out;

    // The field's camera, unless the scene brought its own; the popup canvas follows it.
    GameObject* cam = &FieldCamera(world)->gameObject();
    if (!cam->GetComponent<PopupCanvasFollower>()) cam->AddComponent<PopupCanvasFollower>();

    // The rocket's three ways to its target: a high lob for far aims, a flatter arc, and a short hop over the
    // wall. The first waypoint is the launch point by the soldier's shoulder; the last is replaced by the aim.
    GameObject* paths = world.CreateObject("PathsOfRocket");
    auto group = [&](const char* name, std::initializer_list<Vector3> points) {
        GameObject* g = world.CreateObject(name, paths);
        int i = 0;
        for (Vector3 p : points) {
            GameObject* wp = world.CreateObject("Point_" + std::to_string(i++), g);
            wp->transform().SetPosition(p);
        }
    };
    group("PathOfRocket_Far", {{-4.8f, 1.9f}, {-3.0f, 3.4f}, {0.0f, 4.3f}, {4.0f, 4.0f}, {7.0f, 0.0f}});
    group("PathOfRocket_Near", {{-4.8f, 1.9f}, {-2.6f, 3.1f}, {0.5f, 3.2f}, {3.0f, 0.0f}});
    group("PathOfRocket_Closer", {{-4.8f, 1.9f}, {-3.0f, 2.6f}, {0.0f, 0.0f}});

    // The soldier on the rampart. "AnimationState" picks the figure's clip: 3 idle, 2 walking, 1 shooting,
    // 4 throwing.
    GameObject* soldierObj = world.CreateObject("Soldier");
    soldierObj->transform().SetPosition(Vector3(-5.7f, 0.1f, 0));
    engine::Rig* rig = engine::Rig::Build(*soldierObj, "sprites/characters/soldier", kOrderSoldier);
    Soldier* soldier = soldierObj->AddComponent<Soldier>();
    auto* animator = soldierObj->AddComponent<engine::Animator>();
    animator->Load("sprites/characters/soldier/anims");
    using Op = engine::AnimCondition::Op;
    animator->AddTransition({"*", soldier->aniIdie, {{"AnimationState", Op::Equals, Soldier::IDIE}}, false});
    animator->AddTransition({"*", soldier->aniMove, {{"AnimationState", Op::Equals, Soldier::MOVE}}, false});
    animator->AddTransition({"*", soldier->aniShake, {{"AnimationState", Op::Equals, Soldier::SHAKE}}, false});
    animator->AddTransition({"*", soldier->aniThrow, {{"AnimationState", Op::Equals, Soldier::THROW}}, false});
    soldier->m_Animator = animator;
    soldier->_tranOfSoldier = &soldierObj->transform();
    // Guns hang from the body part; the gun holder offset is applied by SetPosForHandGun.
    if (engine::Transform* body = rig ? rig->Part("body") : nullptr) soldier->_tranOfBody = body;
    if (engine::Transform* arm = rig ? rig->Part("arm_throw") : nullptr) soldier->objHandToThrow = &arm->gameObject();
    if (rig) soldier->sprSpriteOfItemsSupport = rig->SlotRenderer("support");
    soldier->DEFENSE_MANAGER.objHomeWall = BuildHomeWall(world);
    out.soldier = soldier;

    // The target marker, parked off screen until a support is aimed.
    GameObject* marker = world.CreateObject("TargetOfSupport");
    marker->transform().SetPosition(TheObjectPoolingManager::kPoolPosition);
    AddSprite(marker, "sprites/supports/target_marker", kOrderProjectiles + 2);

    GameObject* supportObj = world.CreateObject("TheSupportManager");
    auto* supports = supportObj->AddComponent<TheSupportManager>();
    supports->MAIN_SOLDIER = soldier;
    supports->m_tranOfPointOfSupport = &marker->transform();
    for (TheEnumManager::SUPPORT s : {TheEnumManager::SUPPORT::grenade, TheEnumManager::SUPPORT::freeze,
                                      TheEnumManager::SUPPORT::poison, TheEnumManager::SUPPORT::big_bomb}) {
        TheSupportManager::SupportUI::Unit u;
        u.eSupport = s;
        supports->SUPPORT_UI.LIST_UI_SUPPORT.push_back(u);
    }
    out.supports = supports;
    out.hud = BuildHud(world, supports);
    GameObject* controls = world.CreateObject("DesktopControls");
    controls->AddComponent<DesktopControls>()->LIST_SLOT = out.hud.slots;
    if (AutoPlay::enabled) world.CreateObject("AutoPlay")->AddComponent<AutoPlay>();
    return out;
}

}  // namespace content
