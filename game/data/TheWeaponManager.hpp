// The persistent manager of the guns, defenses and supports of the catalogue. At start-up (called by
// TheDataManager::Init) it ties every asset to the record's entry, creating missing entries, and rebuilds the
// equipped-gun list; afterwards it answers lookups by kind.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/GunData.hpp"
#include "game/data/SupportData.hpp"

class TheWeaponManager : public engine::Component, public engine::Singleton<TheWeaponManager> {
public:
    // The catalogue, in catalogue order. Left empty by the scene, they are read from the assets at wake-up.
    std::vector<std::shared_ptr<GunData>> LIST_WEAPON;
    std::vector<GunData*> LIST_EQUIPED_WEAPON;  // the guns taken into a level
    std::vector<std::shared_ptr<DefenseData>> LIST_DEFENSE;
    std::vector<std::shared_ptr<SupportData>> LIST_SUPPORT;

    void Awake() override;

    // The catalogue pass; ends with a save.
    void Init();

    GunData* GetWeapon(TheEnumManager::WEAPON weapon) const;
    DefenseData* GetDefense(TheEnumManager::DEFENSE defense) const;
    SupportData* GetSupport(TheEnumManager::SUPPORT support) const;
};
