// The arsenal the bot plays with when it is asked to play like a player who got there: a player who won every
// level before this one on easy, was paid what the game pays for those wins (victory gems and stars, by the
// game's own rules) and spent it along a fixed buy order, read from assets/Levels/PlausibleArsenal.json.
//
// The record is worked out from a new player's record and the catalogue alone, without the live managers, so
// the same inputs always give the same arsenal; the start-up option then copies it into the live record.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/DefenseData.hpp"
#include "game/data/GunData.hpp"
#include "game/data/RewardData.hpp"
#include "game/data/SupportData.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/data/UpgradeData.hpp"

namespace autoplay {

// One purchase of the gem order: a gun bought outright, a gun raised to a level, a defense raised to a level.
struct BuyStep {
    enum class Kind { unlockGun, gunLevel, defenseLevel };
    Kind kind = Kind::gunLevel;
    TheEnumManager::WEAPON weapon = TheEnumManager::WEAPON::colt_python;
    TheEnumManager::DEFENSE defense = TheEnumManager::DEFENSE::home;
    TheEnumManager::ITEM_LEVEL level = TheEnumManager::ITEM_LEVEL::level_1;
    std::string Describe() const;
};

struct ArsenalPlan {
    // The fraction of the defense left standing at each win; it scales the defense part of the victory gems.
    float defenseLeft = 0.7f;
    // Gem purchases, strictly in this order: nothing later is bought while an earlier step is unaffordable.
    std::vector<BuyStep> gems;
    // Star upgrades put in force, strictly in this order, as stars come in.
    std::vector<TheEnumManager::KIND_OF_UPGRADE> stars;
    // Which owned guns go on the five-slot weapon bar, best first; the default gun always keeps a slot.
    std::vector<TheEnumManager::WEAPON> bar;
    // Supports topped up to these counts before the level, with the gems left after the order.
    std::vector<std::pair<TheEnumManager::SUPPORT, int>> stock;

    // The plan in the data file's form; none (and the reason in `error`) when it names something unknown.
    static std::optional<ArsenalPlan> FromJson(const nlohmann::json& json, std::string& error);
    // "Levels/PlausibleArsenal" (assets/Levels/PlausibleArsenal.json); none when missing or malformed.
    static std::optional<ArsenalPlan> Load();
};

// What the plan is worked out against: the catalogue's items and the pay of each level.
struct ArsenalCatalogue {
    std::vector<std::shared_ptr<GunData>> guns;
    std::vector<std::shared_ptr<DefenseData>> defenses;
    std::vector<std::shared_ptr<SupportData>> supports;
    std::vector<std::shared_ptr<UpgradeData>> upgrades;
    int startingGems = 200;          // a new record's gems
    int victoryValue = 0;            // iValue of the easy victory reward
    float defenseUnitPrice = 0;      // gems per point of defense strength
    std::vector<long long> levelHp;  // expected total zombie HP of level n on easy, at index n - 1

    // The authored catalogue and the level files; levelHp is each level's expected total as the level sums it:
    // wave w (from 1) has w groups of 20, every group's kind drawn evenly from the level's ordinary kinds.
    static ArsenalCatalogue Load();
};

struct PlausibleArsenal {
    ThePlayerData record;             // a new player's record after the wins and purchases
    int earned = 0;                   // starting gems plus every victory's gems
    int spent = 0;                    // gems paid for the order, ammunition and supports
    size_t gemSteps = 0;              // steps of the gem order done
    size_t starSteps = 0;             // star upgrades in force
    std::vector<std::string> bought;  // "after level 4: colt_python to level_3 (350)", in buying order
};

// The arsenal before playing `level` (1-based): levels 1 … level - 1 won on easy, the plan followed after each.
PlausibleArsenal PlausibleArsenalBefore(int level, const ArsenalPlan& plan, const ArsenalCatalogue& catalogue);

// Copies a worked-out record's gems, stars and item entries into the live record (its entries stay the objects
// the catalogue holds) and rebuilds the equipped-gun list.
void ApplyToLiveRecord(const ThePlayerData& plausible);

}  // namespace autoplay
