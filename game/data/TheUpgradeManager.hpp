// The persistent manager of the upgrades of the catalogue.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"
#include "game/data/UpgradeData.hpp"

class TheUpgradeManager : public engine::Component, public engine::Singleton<TheUpgradeManager> {
public:
    // Left empty by the scene, it is read from the assets at wake-up.
    std::vector<std::shared_ptr<UpgradeData>> LIST_UPGRADE_IN_GAME;

    void Awake() override;

    // Ties every upgrade to the record, in list order.
    void Init();

    UpgradeData* GetUpgrade(TheEnumManager::KIND_OF_UPGRADE kind) const;
    // Stars tied up in the upgrades in force.
    int GetTotalStarEquied() const;
};
