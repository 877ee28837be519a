/*
 * Builds a hidden gun object for each equipped gun, then switches between them so that the chosen
 * one is active and carries the figures of its GunData. Init must run before ChooseWeapon can find
 * anything. It lists only guns that have m_data, which is why the other methods read
 * GUN_DATA->m_data without a test.
 */
#include "game/arsenal/WeaponSystems.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "game/arsenal/HandOfWeapon.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"
#include "game/level/MainCode_Gameplay.hpp"

void WeaponSystems::Init(const std::vector<GunData*>& _guns, Soldier& _soldier) {
    engine::World& world = engine::World::Current();
    for (GunData* gun : _guns) {
        if (!gun || !gun->m_data) continue;
        const engine::Prefab* prefab = engine::World::FindPrefab(gun->objHand);
        if (!prefab) {
            engine::Log("Arsenal").warn("no hand template '{}' for gun {}", gun->objHand,
                                        TheEnumManager::ToName(gun->m_data->eWeapon));
            // A gun without a template stays out of LIST_WEAPON and so cannot be chosen in this
            // level.
            continue;
        }
        // Built inside one build and hidden before it closes, so a gun wakes only when it is first chosen.
        world.BeginBuild();
        engine::GameObject* obj = world.Instantiate(*prefab, {}, 0);
        if (obj) obj->SetActive(false);
        world.EndBuild();
        if (!obj) continue;
        _soldier.SetPosForHandGun(obj);
        LIST_WEAPON.push_back(Weapon{gun, obj});
    }
}

void WeaponSystems::ChooseWeapon(TheEnumManager::WEAPON _weapon) {
    for (Weapon& w : LIST_WEAPON) {
        engine::GameObject* obj = w.objHandWeapon.get();
        if (!obj) continue;
        if (w.GUN_DATA->m_data->eWeapon != _weapon) {
            obj->SetActive(false);
            continue;
        }
        // Activated before the current gun is recorded, so code run by the activation still sees
        // the previous CURRENT_WEAPON and CURRENT_GUN_DATA.
        obj->SetActive(true);
        HandOfWeapon* hand = obj->GetComponent<HandOfWeapon>();
        CURRENT_WEAPON = hand;
        CURRENT_GUN_DATA = w.GUN_DATA;
        // Listeners find both current pointers updated, but the hand's own figures are copied only
        // further down; they should read the GunData they are given.
        TheEventManager::Weapon_OnChangedWeapon(w.GUN_DATA);
        GunData& g = *w.GUN_DATA;
        // The magazine display follows the gun in hand; a gun with nothing left shows an empty shell.
        if (MainCode_Gameplay* gameplay = MainCode_Gameplay::Instance()) {
            gameplay->m_WeaponShell.ChangeShell(g.spriteOfWeaponShell);
            // An infinite or default gun is never dry: with a reserve of 0 it still shows its
            // magazine's share.
            const bool dry = g.m_data->iCurrentAmmo < 1 && !g.m_data->bIsInfiniteAmmo && !g.m_data->bIsDefaultGun;
            gameplay->m_WeaponShell.ShowBar(dry || !hand ? 0.0f : hand->GetFactorBullet());
        }
        if (!hand) continue;
        hand->fTimeloadOfBullet = g.fTimeloadOrBullet;
        // Copied at each choice, so a change of the gun's level reaches the hand the next time it
        // is chosen.
        hand->iDamageOfGun = g.GetDamage(g.m_data->eLevel);
        hand->fRangeOfGBullet = g.fRangeOfBullet;
        hand->sprBullet = g.sprBullet;
        hand->vScaleOfBullet = g.vScaleOfBullet;
    }
}

// May return a gun that is not in hand, since hidden ones stay listed; null when that kind was not
// built or its object is gone.
HandOfWeapon* WeaponSystems::GetHandWeapon(TheEnumManager::WEAPON _weapon) const {
    for (const Weapon& w : LIST_WEAPON) {
        if (w.GUN_DATA->m_data->eWeapon != _weapon) continue;
        engine::GameObject* obj = w.objHandWeapon.get();
        return obj ? obj->GetComponent<HandOfWeapon>() : nullptr;
    }
    return nullptr;
}
