// The gameplay scene's sprite tables: which picture each zombie item kind (hat, weapon, shield) shows on a
// zombie's slot, and which picture the soldier holds when it throws a support. A scene component reached through
// Instance(). Sprites are named by resource path ("sprites/items/hats/Hat_Viking") and loaded by the renderer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"
#include "game/core/TheEnumManager.hpp"

class TheSpriteManager : public engine::Component, public engine::Singleton<TheSpriteManager> {
public:
    struct HatItemForZombie {
        TheEnumManager::HAT_OF_ZOMBIE eHat = TheEnumManager::HAT_OF_ZOMBIE::NO_HAT;
        std::string sprSprite;
    };
    struct WeaponItemForZombie {
        TheEnumManager::WEAPON_OF_ZOMBIE eWeapon = TheEnumManager::WEAPON_OF_ZOMBIE::NO_WEAPON;
        std::string sprSprite;
    };
    struct ShieldItemForZombie {
        TheEnumManager::SHIELD_OF_ZOMBIE eShield = TheEnumManager::SHIELD_OF_ZOMBIE::NO_SHIELD;
        std::string sprSprite;
    };
    struct ItemsForZombie {
        std::vector<HatItemForZombie> LIST_HAT_FOR_ZOMBIE;
        std::vector<WeaponItemForZombie> LIST_WEAPON_FOR_ZOMBIE;
        std::vector<ShieldItemForZombie> LIST_SHIELD_FOR_ZOMBIE;

        // The first entry of that kind, or none.
        const HatItemForZombie* GetHat(TheEnumManager::HAT_OF_ZOMBIE _hat) const;
        const WeaponItemForZombie* GetWeapon(TheEnumManager::WEAPON_OF_ZOMBIE _weapon) const;
        const ShieldItemForZombie* GetShield(TheEnumManager::SHIELD_OF_ZOMBIE _shield) const;

        // One entry per item kind, each the kind's picture under sprites/items/ (the scene's tables).
        static ItemsForZombie Authored();
    };
    struct SpriteOfSupport {
        TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::grenade;
        std::string spriSprite;
    };

    ItemsForZombie ITEM_FOR_ZOMBIE;                  // set in the scene
    std::vector<SpriteOfSupport> SPRITE_OF_SUPPORT;  // set in the scene

    // The first support entry of that kind, or none.
    const SpriteOfSupport* GetSpriteOfSupport(TheEnumManager::SUPPORT _support) const;

    // One entry per support kind, its thrown picture under sprites/supports/.
    static std::vector<SpriteOfSupport> AuthoredSupports();

    void Awake() override;
};
