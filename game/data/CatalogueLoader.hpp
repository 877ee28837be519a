// Reads the authored catalogue under assets/Data into the plain asset structs. Every problem is one log line
// "<file>: <field>: <problem>"; a bad entry is left out (the rest of the file still loads), and a list
// that lacks an asset for some enumeration value or holds two says so.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/DefenseData.hpp"
#include "game/data/GunData.hpp"
#include "game/data/InfoGame.hpp"
#include "game/data/PriceUnitConfig.hpp"
#include "game/data/RewardData.hpp"
#include "game/data/SupportData.hpp"
#include "game/data/UpgradeData.hpp"

namespace CatalogueLoader {

std::vector<std::shared_ptr<GunData>> LoadGuns(std::string_view resource = "Data/Guns");
std::vector<std::shared_ptr<DefenseData>> LoadDefenses(std::string_view resource = "Data/Defenses");
std::vector<std::shared_ptr<SupportData>> LoadSupports(std::string_view resource = "Data/Supports");
std::vector<std::shared_ptr<UpgradeData>> LoadUpgrades(std::string_view resource = "Data/Upgrades");
std::vector<std::shared_ptr<RewardData>> LoadRewards(std::string_view resource = "Data/Rewards");
std::vector<std::shared_ptr<InfoGame>> LoadInfoGame(std::string_view resource = "Data/InfoGame");
std::optional<PriceUnitConfig> LoadPriceConfig(std::string_view resource = "Data/PriceUnitConfig");

// The same from JSON text already in memory (tests, tools, the fuzzer); `file` names it in the log lines.
std::vector<std::shared_ptr<GunData>> ParseGuns(std::string_view text, std::string_view fileName);
std::vector<std::shared_ptr<DefenseData>> ParseDefenses(std::string_view text, std::string_view fileName);
std::vector<std::shared_ptr<SupportData>> ParseSupports(std::string_view text, std::string_view fileName);
std::vector<std::shared_ptr<UpgradeData>> ParseUpgrades(std::string_view text, std::string_view fileName);
std::vector<std::shared_ptr<RewardData>> ParseRewards(std::string_view text, std::string_view fileName);
std::vector<std::shared_ptr<InfoGame>> ParseInfoGame(std::string_view text, std::string_view fileName);
std::optional<PriceUnitConfig> ParsePriceConfig(std::string_view text, std::string_view fileName);

// Whether a level can be played and won with this catalogue: a default gun a new player holds (bIsDefaultGun,
// unlocked and equipped), a default defense line with HP (bDefault, unlocked, equipped, iBaseDefense above 0),
// and the victory's gem reward for every difficulty. "" when it can, else one line "<file>: <field>: <problem>"
// naming what is missing. A catalogue that fails this must not start a level it cannot finish.
std::string CheckPlayable(const std::vector<std::shared_ptr<GunData>>& guns,
                          const std::vector<std::shared_ptr<DefenseData>>& defenses,
                          const std::vector<std::shared_ptr<RewardData>>& rewards);
// The same for the catalogue under assets/Data.
std::string CheckPlayable();

}  // namespace CatalogueLoader
