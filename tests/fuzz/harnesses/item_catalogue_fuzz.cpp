// Fuzzes the item catalogue (assets/Data/*.json): every catalogue reader gets the same text, as each looks for
// its own list ("guns", "defenses", "rewards"...). Whatever loads must keep the promises the screens and the
// arsenal index by, and the playable-catalogue check must answer without crashing.
#include "game/data/CatalogueLoader.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    const auto guns = CatalogueLoader::ParseGuns(text, "fuzz/Guns.json");
    const auto defenses = CatalogueLoader::ParseDefenses(text, "fuzz/Defenses.json");
    const auto supports = CatalogueLoader::ParseSupports(text, "fuzz/Supports.json");
    const auto upgrades = CatalogueLoader::ParseUpgrades(text, "fuzz/Upgrades.json");
    const auto rewards = CatalogueLoader::ParseRewards(text, "fuzz/Rewards.json");
    const auto games = CatalogueLoader::ParseInfoGame(text, "fuzz/InfoGame.json");
    const auto price = CatalogueLoader::ParsePriceConfig(text, "fuzz/PriceUnitConfig.json");
    const size_t levels = static_cast<size_t>(TheEnumManager::Count<TheEnumManager::ITEM_LEVEL>());
    for (const auto& gun : guns) {
        // Damage and upgrade prices are looked up by item level.
        if (gun->LIST_DAMAGE.size() != levels || gun->LIST_UPGRADE_PRICE.size() + 1 != levels)
            fuzz::Broken("a damage per level and a price per step");
        if (gun->iAmmoInMagazine < 1 || gun->iBulletInEachGroup < 1) fuzz::Broken("a magazine and a group");
    }
    if (guns.size() > static_cast<size_t>(TheEnumManager::Count<TheEnumManager::WEAPON>()))
        fuzz::Broken("one gun per kind at most");
    if (price && price->fUnitPriceGem_Defense < 0) fuzz::Broken("a price of 0 or more");
    (void)CatalogueLoader::CheckPlayable(guns, defenses, rewards);
    (void)supports;
    (void)upgrades;
    (void)games;
    return 0;
}
