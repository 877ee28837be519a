#include "game/content/gameplay/EffectsAndShots.hpp"

#include <string>

#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Rig.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "game/content/gameplay/FieldCamera.hpp"
#include "game/content/gameplay/FieldOrders.hpp"
#include "game/core/GameServices.hpp"
#include "game/level/BulletBoss_Frog.hpp"
#include "game/level/BulletBoss_Soldier.hpp"
#include "game/level/EffectBigBlood.hpp"
#include "game/level/EffectCamera.hpp"
#include "game/level/EffectMotion.hpp"
#include "game/level/FlyingZombie.hpp"
#include "game/level/NormalZombie.hpp"
#include "game/level/RemoveItem.hpp"
#include "game/level/TextValue.hpp"
#include "game/level/TheEffectManager.hpp"
#include "game/level/TheSpriteManager.hpp"
#include "game/level/TimeLife.hpp"
#include "game/level/ZombieBoss.hpp"
#include "game/level/ZombieBullet.hpp"
#include "game/level/ZombieBullet_Bezier.hpp"
#include "game/level/ZombieData.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using POOL = TheEnumManager::POOLING_OBJECT;
using ZOMBIE = TheEnumManager::ZOMBIE;

// A picture as a child "fx" of the effect's root, so the root's scale and the motion act on it as a whole.
engine::SpriteRenderer* AddPicture(engine::World& world, GameObject& root, const std::string& sprite, int order) {
    GameObject* fx = world.CreateObject("fx", &root);
    auto* r = fx->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->sortingOrder = order;
    return r;
}

// How an effect looks and how long it stays.
struct EffectLook {
    const char* name;    // template "Effect_<name>"
    const char* folder;  // its rig and clip under sprites/ ("" for a single picture)
    const char* sprite;  // the single picture when there is no rig
    int order;
    float life;  // TimeLife
    TimeLife::TYPE type;
    // Motion over the life on top of the clip: scale from → to, fade from this fraction of the life, rise per
    // second, spin.
    float scaleFrom = 1, scaleTo = 1, fadeFrom = 1;
    float rise = 0, spin = 0;
    float alpha = 1;  // opacity before the fade
};

constexpr TimeLife::TYPE kPooled = TimeLife::TYPE::Active;
constexpr TimeLife::TYPE kOneOff = TimeLife::TYPE::Destroy;

// Lifetimes follow the clips: the small explosion's four frames take 0.32 s, the large one's 0.5 s; what has no
// end of its own (blood on the ground, the freeze marker) fades out over its last part.
const EffectLook kEffects[] = {
    {"exploison_bullet", "sprites/effects/explosion_small", "", kOrderEffects, 0.32f, kPooled},
    {"main_exploison_small", "sprites/effects/explosion_small", "", kOrderEffects, 0.32f, kPooled},
    {"main_exploison", "sprites/effects/explosion_large", "", kOrderEffects, 0.5f, kPooled},
    {"blood_of_zombie", "sprites/effects/blood_stain", "", kOrderGroundEffects, 3.0f, kPooled, 1, 1, 0.7f},
    {"zombie_blood_exploison", "sprites/effects/blood_burst", "", kOrderEffects, 0.3f, kPooled},
    // Flames and ice stay until their zombie takes them off; the lives are only a safety net.
    {"fire_of_enemies", "sprites/effects/burning", "", kOrderEffects, 4.0f, kPooled},
    {"effect_freeze", "sprites/effects/ice_overlay", "", kOrderEffects, 30.0f, kPooled},
    {"freeze_range", "sprites/effects/freeze_area", "", kOrderGroundEffects, 1.5f, kPooled, 0.4f, 1.0f, 0.6f},
    {"blood_boss", "sprites/effects/boss_blood", "", kOrderGroundEffects, 3.0f, kOneOff, 1, 1, 0.7f},
    {"explosion_boss", "sprites/effects/boss_explosion", "", kOrderEffects, 0.7f, kOneOff},
    {"white_flash", "sprites/effects/white_flash", "", kOrderFlash, 0.6f, kOneOff},
};

// A pooled effect plays its clip from the start each time it is taken.
class PlayFromStart : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    void OnEnable() override {
        if (animator && animator->animations() && !animator->animations()->defaultState.empty())
            animator->Play(animator->animations()->defaultState, -1, 0);
    }
};

// The freeze marker shows the reach of the freeze that landed: its picture has a radius of 1.
class FreezeRangeScale : public engine::Component {
public:
    void OnEnable() override {
        const float r = Services().Support(TheEnumManager::SUPPORT::freeze).fRange;
        const float s = r > 0 ? r : 1.0f;
        transform().SetLocalScale({s, s, 1});
    }
};

engine::Prefab EffectTemplate(const EffectLook& look) {
    return {std::string("Effect_") + look.name, [look](engine::World& world) {
                GameObject* g = world.CreateObject(std::string("Effect_") + look.name);
                // Sized before the motion wakes, which scales on top of the size it finds.
                if (std::string_view(look.name) == "freeze_range") g->AddComponent<FreezeRangeScale>();
                if (*look.folder) {
                    // The drawing and its clip live on a child: starting a clip puts every transform the
                    // animator drives back to its rest pose, and the pool moves the effect's own transform.
                    GameObject* fx = world.CreateObject("fx", g);
                    if (engine::Rig::Build(*fx, look.folder, look.order)) {
                        auto* a = fx->AddComponent<engine::Animator>();
                        if (a->Load(std::string(look.folder) + "/anims"))
                            fx->AddComponent<PlayFromStart>()->animator = a;
                    }
                } else {
                    AddPicture(world, *g, look.sprite, look.order);
                }
                auto* tl = g->AddComponent<TimeLife>();
                tl->fTimeLife = look.life;
                tl->eType = look.type;
                if (look.scaleFrom != 1 || look.scaleTo != 1 || look.fadeFrom < 1 || look.rise != 0 || look.spin != 0) {
                    auto* m = g->AddComponent<EffectMotion>();
                    m->fLife = look.life;
                    m->fScaleFrom = look.scaleFrom;
                    m->fScaleTo = look.scaleTo;
                    m->fFadeFrom = look.fadeFrom;
                    m->vDrift = {0, look.rise};
                    m->fSpin = look.spin;
                    m->fAlpha = look.alpha;
                }
                return g;
            }};
}

void RegisterEffects() {
    for (const EffectLook& look : kEffects)
        engine::World::RegisterPrefab(EffectTemplate(look));

    // The lost hat or shield: the picture is the item's, given when it falls.
    engine::World::RegisterPrefab({"Effect_remove_item", [](engine::World& world) {
                                       GameObject* g = world.CreateObject("Effect_remove_item");
                                       auto* item = g->AddComponent<RemoveItem>();
                                       item->sprItems = g->AddComponent<engine::SpriteRenderer>();
                                       item->sprItems->sortingOrder = kOrderEffects;
                                       auto* tl = g->AddComponent<TimeLife>();
                                       tl->fTimeLife = RemoveItem::kFadeTime;
                                       return g;
                                   }});
    // The damage number: rises and fades over 0.8 s.
    engine::World::RegisterPrefab({"Effect_text_blood", [](engine::World& world) {
                                       GameObject* g = world.CreateObject("Effect_text_blood");
                                       auto* text = g->AddComponent<engine::TextMesh>();
                                       text->characterSize = 0.35f;
                                       text->color = engine::Color::FromHex("#ff4d4d");
                                       text->sortingOrder = kOrderNumbers;
                                       g->AddComponent<TextValue>()->m_TextMesh = text;
                                       auto* tl = g->AddComponent<TimeLife>();
                                       tl->fTimeLife = 0.8f;
                                       auto* m = g->AddComponent<EffectMotion>();
                                       m->fLife = 0.8f;
                                       m->vDrift = {0, 1.2f};
                                       m->fScaleFrom = 1.25f;
                                       m->fFadeFrom = 0.5f;
                                       return g;
                                   }});
    // The boss's big blood: eight bursts around the last hit, then it goes.
    engine::World::RegisterPrefab({"Effect_big_blood", [](engine::World& world) {
                                       GameObject* g = world.CreateObject("Effect_big_blood");
                                       g->AddComponent<EffectBigBlood>()->NumberOfBlood = 8;
                                       return g;
                                   }});
}

// The shots. Speeds are world units per second; damages are what one shot takes off the defense line.
void RegisterShots() {
    engine::World::RegisterPrefab({"ZombieBullet", [](engine::World& world) {
                                       GameObject* g = world.CreateObject("ZombieBullet");
                                       auto* b = g->AddComponent<ZombieBullet>();
                                       b->m_SpriteRenderer = g->AddComponent<engine::SpriteRenderer>();
                                       b->m_SpriteRenderer->SetSprite("sprites/projectiles/zombie_bullet_ruoi");
                                       b->m_SpriteRenderer->sortingOrder = kOrderShots;
                                       b->fSpeed = 6.0f;
                                       return g;
                                   }});
    struct Straight {
        ZOMBIE kind;
        const char* sprite;
        float speed;
        int damage;
    };
    // The butcher's two sludge bombs hit hard and fly slow; the soldier's five shells are quick and light.
    const Straight straight[] = {{ZOMBIE::boss_mug, "sprites/projectiles/boss_mug_bullet", 6.0f, 10},
                                 {ZOMBIE::boss_soldier, "sprites/projectiles/boss_soldier_bullet", 10.0f, 4}};
    for (const Straight& s : straight) {
        const std::string name = "BossBullet_" + std::string(TheEnumManager::ToName(s.kind));
        engine::World::RegisterPrefab({name, [name, s](engine::World& world) {
                                           GameObject* g = world.CreateObject(name);
                                           AddPicture(world, *g, s.sprite, kOrderShots);
                                           // The pictures point right; these fly left.
                                           g->transform().Find("fx")->SetLocalRotation(180);
                                           auto* b = g->AddComponent<BulletBoss_Soldier>();
                                           b->eZombie = s.kind;
                                           b->fSpeed = s.speed;
                                           b->iDamage = s.damage;
                                           return g;
                                       }});
    }
    engine::World::RegisterPrefab({"BossBullet_boss_frog", [](engine::World& world) {
                                       GameObject* g = world.CreateObject("BossBullet_boss_frog");
                                       AddPicture(world, *g, "sprites/projectiles/boss_frog_bullet", kOrderShots);
                                       auto* b = g->AddComponent<BulletBoss_Frog>();
                                       b->fSpeed = 1.0f;
                                       b->iDamage = 3;
                                       auto* spin = g->AddComponent<EffectMotion>();
                                       spin->fSpin = 360.0f;  // a tumbling boulder
                                       return g;
                                   }});
    engine::World::RegisterPrefab({"ZombieBullet_Bezier", [](engine::World& world) {
                                       GameObject* g = world.CreateObject("ZombieBullet_Bezier");
                                       AddPicture(world, *g, "sprites/projectiles/boss_frog_bullet", kOrderShots);
                                       g->transform().SetLocalScale({0.6f, 0.6f, 1});
                                       auto* b = g->AddComponent<ZombieBullet_Bezier>();
                                       b->fDamage = 3;
                                       return g;
                                   }});
}

}  // namespace

void RegisterEffectAndShotTemplates() {
    RegisterEffects();
    RegisterShots();
}

void AddEffectPools(TheObjectPoolingManager& pools) {
    RegisterEffectAndShotTemplates();
    // Sized for a busy moment: about forty zombies on the field, a few dying at once; a shotgun volley into a crowd
    // makes five bursts a shot.
    const struct {
        POOL kind;
        const char* prefab;
        int count;
    } entries[] = {
        {POOL::blood_of_zombie, "Effect_blood_of_zombie", 20},
        {POOL::zombie_blood_exploison, "Effect_zombie_blood_exploison", 20},
        {POOL::fire_of_enemies, "Effect_fire_of_enemies", 20},
        {POOL::effect_freeze, "Effect_effect_freeze", 20},
        {POOL::text_blood, "Effect_text_blood", 30},
        {POOL::remove_item, "Effect_remove_item", 10},
        {POOL::main_exploison, "Effect_main_exploison", 5},
        {POOL::exploison_bullet, "Effect_exploison_bullet", 30},
        {POOL::main_exploison_small, "Effect_main_exploison_small", 10},
        {POOL::freeze_range, "Effect_freeze_range", 3},
        {POOL::bullet_of_zombie, "ZombieBullet", 20},
        {POOL::bullet_bezier_of_zombie, "ZombieBullet_Bezier", 5},
    };
    for (const auto& e : entries)
        if (const engine::Prefab* p = engine::World::FindPrefab(e.prefab)) pools.AddPooling(e.kind, *p, e.count);
    auto oneOff = [](engine::Prefab& slot, const char* name) {
        if (const engine::Prefab* p = engine::World::FindPrefab(name)) slot = *p;
    };
    oneOff(pools.prefabBigBlood, "Effect_big_blood");
    oneOff(pools.prefabBloodBoss, "Effect_blood_boss");
    oneOff(pools.prefabExplosionBoss, "Effect_explosion_boss");
    oneOff(pools.prefabWhiteFlash, "Effect_white_flash");
}

void AddEffectSceneObjects(engine::World& world) {
    GameObject* effects = world.CreateObject("TheEffectManager");
    effects->AddComponent<TheEffectManager>();

    GameObject* sprites = world.CreateObject("TheSpriteManager");
    auto* sm = sprites->AddComponent<TheSpriteManager>();
    sm->ITEM_FOR_ZOMBIE = TheSpriteManager::ItemsForZombie::Authored();
    sm->SPRITE_OF_SUPPORT = TheSpriteManager::AuthoredSupports();

    GameObject& camera = FieldCamera(world)->gameObject();
    if (!camera.GetComponent<EffectCamera>()) camera.AddComponent<EffectCamera>();
}

}  // namespace content
