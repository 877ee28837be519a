#include "game/data/TheUpgradeManager.hpp"

#include "game/data/CatalogueLoader.hpp"
#include "game/data/TheDataManager.hpp"

void TheUpgradeManager::Awake() {
    // A copy met after a reset reloads the menu removes its own object, like every persistent manager.
    if (!RegisterInstance(this, true)) return;
    if (LIST_UPGRADE_IN_GAME.empty()) LIST_UPGRADE_IN_GAME = CatalogueLoader::LoadUpgrades();
}

void TheUpgradeManager::Init() {
    auto* record = TheDataManager::Record();
    if (!record) return;
    for (auto& upgrade : LIST_UPGRADE_IN_GAME)
        upgrade->Init(*record);
}

UpgradeData* TheUpgradeManager::GetUpgrade(TheEnumManager::KIND_OF_UPGRADE kind) const {
    for (const auto& u : LIST_UPGRADE_IN_GAME) {
        if (u->kind() == kind) return u.get();
    }
    return nullptr;
}

int TheUpgradeManager::GetTotalStarEquied() const {
    int total = 0;
    for (const auto& u : LIST_UPGRADE_IN_GAME) {
        if (u->bEQUIPED()) total += u->iStar;
    }
    return total;
}
