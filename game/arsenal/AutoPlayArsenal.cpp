/*
 * Works out what a player who won the earlier levels on easy would own before a given level, and
 * can write that into the live record. The plan gives the buying order and the catalogue the
 * items, prices and victory pay. PlausibleArsenalBefore replays the wins one by one on a record of
 * its own: gems come in, items unlock, Spend works down the plan, and the bar and stock are filled
 * before the level. Each gem taken from that record is also added to spent, so the gems left equal
 * earned minus spent.
 */
#include "game/arsenal/AutoPlayArsenal.hpp"

#include <algorithm>

#include "engine/core/Resources.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "game/data/CatalogueLoader.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/level/LevelData.hpp"
#include "game/level/ZombieData.hpp"

using E = TheEnumManager;

namespace autoplay {

namespace {

// AutoPlay considers the first five equipped guns and has one number key for each, so a gun in a
// sixth slot would not be picked by it.
constexpr int kBarSlots = 5;  // the in-game weapon bar

// Reads an enum value by its name. The error text is written only on failure, and it tells a
// missing or non-text field from a name the enum does not know.
template <class T>
std::optional<T> EnumField(const nlohmann::json& j, const char* key, std::string& error) {
    if (!j.contains(key) || !j[key].is_string()) {
        error = std::string("expected a name in \"") + key + "\"";
        return std::nullopt;
    }
    const std::string name = j[key].get<std::string>();
    auto value = E::FromName<T>(name);
    if (!value) error = std::string("\"") + key + "\": unknown name '" + name + "'";
    return value;
}

// The gems a win pays by the game's victory rule; the stars are those of a win on easy.
constexpr int kStarsOfAnEasyWin = 1;

// Everything the worked-out player owns, tied to that player's own record.
struct Owned {
    // The items below read and change their entries in this record through their data pointers, so
    // a purchase made on an item shows up here.
    ThePlayerData record;
    std::vector<GunData> guns;
    std::vector<DefenseData> defenses;
    std::vector<SupportData> supports;
    std::vector<UpgradeData> upgrades;
    std::vector<GunData*> equipped;

    // Works on copies, so that Init ties these items to this record and leaves the catalogue's own
    // untouched. All copies are made before the first Init: the equipped list holds plain pointers
    // to guns, and a vector that grew later could move them.
    explicit Owned(const ArsenalCatalogue& c) {
        for (auto& g : c.guns)
            guns.push_back(*g);
        for (auto& d : c.defenses)
            defenses.push_back(*d);
        for (auto& s : c.supports)
            supports.push_back(*s);
        for (auto& u : c.upgrades)
            upgrades.push_back(*u);
        // The start-up pass of a new player, against this record.
        for (GunData& g : guns)
            g.Init(record, equipped);
        for (DefenseData& d : defenses)
            d.Init(record);
        for (SupportData& s : supports)
            s.Init(record);
        for (UpgradeData& u : upgrades)
            u.Init(record);
        record.iGem = c.startingGems;
    }
    GunData* Gun(E::WEAPON w) {
        for (GunData& g : guns)
            if (g.m_data->eWeapon == w) return &g;
        return nullptr;
    }
    DefenseData* Defense(E::DEFENSE d) {
        for (DefenseData& x : defenses)
            if (x.m_Data->eDefense == d) return &x;
        return nullptr;
    }
    // Stars are tied up by equipped upgrades, not used up. With 5 stars won and equipped upgrades
    // of 2 and 1 stars, 2 are free.
    int StarsFree() const {
        int tied = 0;
        for (const UpgradeData& u : upgrades) {
            const Updata* entry = record.GetUpgarde(u.kind());
            if (entry && entry->bEquiped) tied += u.iStar;
        }
        return record.GetTotalStar() - tied;
    }
};

// The armory's free unlock for levels won (guns that are neither gem-only nor online-only, and defenses),
// against this player's record. A defense is put up as soon as it is owned: the lines pool their strength.
void FreeUnlocks(Owned& o) {
    // Runs after each win, so a gun with iLevelToUnlock 3 opens at the third win. Nothing is
    // locked again, and a later plan step to buy that gun then costs nothing.
    const int won = o.record.GetTotalPlayerLevel();
    for (GunData& g : o.guns) {
        WeData& d = *g.m_data;
        if (!d.bUnlocked && !g.bIsOnlyCoinUnlock && !g.bIsOnlyNftUnlock && g.iLevelToUnlock <= won) d.bUnlocked = true;
    }
    for (DefenseData& x : o.defenses) {
        DeData& d = *x.m_Data;
        if (!d.bUnlocked && !x.bIsOnlyCoinUnlock && x.iLevelToUnlock <= won) d.bUnlocked = true;
        if (d.bUnlocked) d.bEquiped = true;
    }
}

// The difference between done and waiting steers the whole plan: done lets it move on, waiting
// holds everything behind the step.
enum class Step { done, bought, waiting };

std::string When(int afterLevel) {
    return afterLevel == 0 ? std::string("at the start: ") : "after level " + std::to_string(afterLevel) + ": ";
}

// One purchase towards a step; `done` once the step holds, `waiting` while it cannot be paid or made yet.
Step BuyTowards(Owned& o, const BuyStep& s, const ArsenalCatalogue& c, int& price) {
    price = 0;
    switch (s.kind) {
        case BuyStep::Kind::unlockGun: {
            GunData* g = o.Gun(s.weapon);
            // A gun the catalogue lacks counts as done, because waiting for it would block the
            // rest of the plan for good.
            if (!g || g->m_data->bUnlocked) return Step::done;
            if (g->bIsOnlyNftUnlock) return Step::done;  // only the online account gives it: nothing to buy
            price = g->iPriceToUnlock;
            if (o.record.iGem < price) return Step::waiting;
            g->m_data->bUnlocked = true;
            return Step::bought;
        }
        case BuyStep::Kind::gunLevel: {
            GunData* g = o.Gun(s.weapon);
            if (!g) return Step::done;
            // Waits for the unlock, so the plan must list the gun's purchase earlier unless a won
            // level opens it.
            if (!g->m_data->bUnlocked) return Step::waiting;
            if (g->m_data->eLevel >= s.level) return Step::done;
            // Prices one level up from the current one. A gun two levels below the goal takes two
            // purchases, each at its own price.
            price = g->GetPriceToUpgrade(g->m_data->eLevel);
            if (o.record.iGem < price) return Step::waiting;
            g->m_data->eLevel = static_cast<E::ITEM_LEVEL>(static_cast<int>(g->m_data->eLevel) + 1);
            return Step::bought;
        }
        case BuyStep::Kind::defenseLevel: {
            DefenseData* d = o.Defense(s.defense);
            if (!d) return Step::done;
            if (!d->m_Data->bUnlocked) return Step::waiting;
            // Level 7 is the last one a defense can reach; the cast below would otherwise step
            // past it.
            if (d->m_Data->eLevel >= s.level || d->m_Data->eLevel == E::ITEM_LEVEL::level_7) return Step::done;
            // The armory's price: so many gems per point of the strength it has now.
            price = static_cast<int>(c.defenseUnitPrice * static_cast<float>(d->GetDefense(d->m_Data->eLevel)));
            // The cast above drops the fraction: a unit price of 0.5 and a strength of 125 give 62
            // gems, not 62.5.
            if (o.record.iGem < price) return Step::waiting;
            d->m_Data->eLevel = static_cast<E::ITEM_LEVEL>(static_cast<int>(d->m_Data->eLevel) + 1);
            return Step::bought;
        }
    }
    return Step::done;
}

// Continues where the last call stopped, since the positions in both lists are kept in the result.
// Call it again whenever gems or stars have come in.
void Spend(Owned& o, PlausibleArsenal& out, const ArsenalPlan& plan, const ArsenalCatalogue& c, int afterLevel) {
    while (out.gemSteps < plan.gems.size()) {
        const BuyStep& s = plan.gems[out.gemSteps];
        int price = 0;
        const Step r = BuyTowards(o, s, c, price);
        // Saves up for the step instead of skipping it: with 300 gems and a step of 500, a later
        // step of 100 is not bought either. This keeps the plan's order.
        if (r == Step::waiting) break;
        if (r == Step::done) {
            ++out.gemSteps;
            continue;
        }
        // The position does not advance after a purchase. The next round looks at the same step
        // again and either buys its next level or finds it done.
        o.record.iGem -= price;
        out.spent += price;
        // A step of several levels is bought a level at a time; the line names the level each purchase reached.
        BuyStep reached = s;
        // The lookup cannot give null here, as BuyTowards reports a purchase only for an item it
        // found.
        if (s.kind == BuyStep::Kind::gunLevel) reached.level = o.Gun(s.weapon)->m_data->eLevel;
        if (s.kind == BuyStep::Kind::defenseLevel) reached.level = o.Defense(s.defense)->m_Data->eLevel;
        out.bought.push_back(When(afterLevel) + reached.Describe() + " (" + std::to_string(price) + ")");
    }
    while (out.starSteps < plan.stars.size()) {
        const E::KIND_OF_UPGRADE kind = plan.stars[out.starSteps];
        auto u =
            std::find_if(o.upgrades.begin(), o.upgrades.end(), [&](const UpgradeData& x) { return x.kind() == kind; });
        Updata* entry = o.record.GetUpgarde(kind);
        // An upgrade that is unknown or already equipped is passed over, so a duplicate in the
        // plan ties no stars twice.
        if (u == o.upgrades.end() || !entry || entry->bEquiped) {
            ++out.starSteps;
            continue;
        }
        // Same rule as for gems: the first upgrade that is too dear holds back the ones after it.
        if (o.StarsFree() < u->iStar) break;
        // Setting the flag is the whole payment; StarsFree counts this upgrade's stars as tied
        // from the next round on.
        entry->bEquiped = true;
        ++out.starSteps;
        out.bought.push_back(When(afterLevel) + std::string(E::ToName(kind)) + " (" + std::to_string(u->iStar) +
                             " stars)");
    }
}

// The bar for the level: the default gun, then the owned guns in the plan's order of preference.
void FillBar(Owned& o, const ArsenalPlan& plan) {
    std::vector<E::WEAPON> bar;
    for (GunData& g : o.guns)
        if (g.m_data->bIsDefaultGun && g.m_data->bUnlocked) bar.push_back(g.m_data->eWeapon);
    for (E::WEAPON w : plan.bar) {
        GunData* g = o.Gun(w);
        // The default gun already takes a slot, so with one default gun at most four guns of the
        // plan fit. Locked guns and duplicates use up no slot.
        if (static_cast<int>(bar.size()) >= kBarSlots) break;
        if (g && g->m_data->bUnlocked && std::find(bar.begin(), bar.end(), w) == bar.end()) bar.push_back(w);
    }
    // Writes the flag for every gun, so one pushed off the bar by a better choice loses its place.
    for (GunData& g : o.guns)
        g.m_data->bEquiped = std::find(bar.begin(), bar.end(), g.m_data->eWeapon) != bar.end();
}

// Before the level the player fills the bar's spare ammunition and the support stock, as far as the gems go.
// What earlier levels used up is not followed: every gun starts the level as full as the gems allow.
void Restock(Owned& o, PlausibleArsenal& out, const ArsenalPlan& plan, int beforeLevel) {
    for (GunData& g : o.guns) {
        WeData& d = *g.m_data;
        // A pack size of 0 would never raise the ammunition, and the loop below would burn gems
        // without getting nearer its end.
        if (!d.bEquiped || d.bIsDefaultGun || g.iAmmoToBuy <= 0) continue;
        int packs = 0;
        // Buys whole packs that still fit. With 30 rounds held, packs of 30 and a maximum of 100,
        // it stops at 90. A second call only tops up what is still short.
        while (d.iCurrentAmmo + g.iAmmoToBuy <= g.iMaxAmmo && o.record.iGem >= g.iPriceToBuyAmmo) {
            d.iCurrentAmmo += g.iAmmoToBuy;
            o.record.iGem -= g.iPriceToBuyAmmo;
            out.spent += g.iPriceToBuyAmmo;
            ++packs;
        }
        if (packs > 0)
            out.bought.push_back("before level " + std::to_string(beforeLevel) + ": " + std::to_string(packs) +
                                 " ammunition packs for " + std::string(E::ToName(d.eWeapon)));
    }
    for (const auto& [kind, count] : plan.stock) {
        // A lambda cannot capture a structured binding before C++20, hence the plain copy.
        const auto wanted = kind;
        auto s = std::find_if(o.supports.begin(), o.supports.end(),
                              [&](const SupportData& x) { return x.m_data->_support == wanted; });
        if (s == o.supports.end()) continue;
        int& held = s->m_data->iCurrentValue;
        // The plan may ask for more than can be carried: a count of 5 with a maximum of 3 stops at
        // 3. These purchases add to spent but get no line in bought.
        const int target = std::min(count, s->iMaxValue);
        while (held < target && o.record.iGem >= s->iPrice) {
            ++held;
            o.record.iGem -= s->iPrice;
            out.spent += s->iPrice;
        }
    }
}

}  // namespace

// Spend passes a copy of the step holding the level just reached, so the text names that level and
// not the final goal.
std::string BuyStep::Describe() const {
    switch (kind) {
        case Kind::unlockGun:
            return "buy " + std::string(E::ToName(weapon));
        case Kind::gunLevel:
            return std::string(E::ToName(weapon)) + " to " + std::string(E::ToName(level));
        case Kind::defenseLevel:
            return std::string(E::ToName(defense)) + " to " + std::string(E::ToName(level));
    }
    return {};
}

// Missing lists count as empty and a missing defenseLeft keeps its default, but one bad entry
// rejects the whole plan, with the reason in error.
std::optional<ArsenalPlan> ArsenalPlan::FromJson(const nlohmann::json& json, std::string& error) {
    ArsenalPlan plan;
    if (!json.is_object()) {
        error = "expected an object";
        return std::nullopt;
    }
    if (json.contains("defenseLeft")) plan.defenseLeft = json["defenseLeft"].get<float>();
    for (const auto& j : json.value("gems", nlohmann::json::array())) {
        BuyStep s;
        // The keys decide the kind of step: "buy" alone unlocks a gun, while "to" names the level
        // to reach and needs "gun" or "defense" beside it. If both are given, "gun" wins.
        if (j.contains("buy")) {
            s.kind = BuyStep::Kind::unlockGun;
            auto w = EnumField<E::WEAPON>(j, "buy", error);
            if (!w) return std::nullopt;
            s.weapon = *w;
        } else {
            auto level = EnumField<E::ITEM_LEVEL>(j, "to", error);
            if (!level) return std::nullopt;
            s.level = *level;
            if (j.contains("gun")) {
                auto w = EnumField<E::WEAPON>(j, "gun", error);
                if (!w) return std::nullopt;
                s.kind = BuyStep::Kind::gunLevel, s.weapon = *w;
            } else {
                auto d = EnumField<E::DEFENSE>(j, "defense", error);
                if (!d) return std::nullopt;
                s.kind = BuyStep::Kind::defenseLevel, s.defense = *d;
            }
        }
        plan.gems.push_back(s);
    }
    for (const auto& j : json.value("stars", nlohmann::json::array())) {
        const std::string name = j.is_string() ? j.get<std::string>() : std::string();
        auto u = E::FromName<E::KIND_OF_UPGRADE>(name);
        if (!u) {
            error = "\"stars\": unknown upgrade '" + name + "'";
            return std::nullopt;
        }
        plan.stars.push_back(*u);
    }
    for (const auto& j : json.value("bar", nlohmann::json::array())) {
        const std::string name = j.is_string() ? j.get<std::string>() : std::string();
        auto w = E::FromName<E::WEAPON>(name);
        if (!w) {
            error = "\"bar\": unknown gun '" + name + "'";
            return std::nullopt;
        }
        plan.bar.push_back(*w);
    }
    // Held in a variable because items() only refers to the object, and a temporary would be gone
    // before the loop runs. The library keeps keys sorted, so freeze is stocked before grenade
    // whatever the file's order, which matters when gems run short.
    const nlohmann::json stock = json.value("stock", nlohmann::json::object());
    for (const auto& [name, count] : stock.items()) {
        auto s = E::FromName<E::SUPPORT>(name);
        if (!s || !count.is_number_integer()) {
            error = "\"stock\": expected a support and a count, not '" + name + "'";
            return std::nullopt;
        }
        plan.stock.emplace_back(*s, count.get<int>());
    }
    return plan;
}

std::optional<ArsenalPlan> ArsenalPlan::Load() {
    static constexpr const char* kPath = "Levels/PlausibleArsenal";
    const std::optional<nlohmann::json> json = engine::LoadJsonAsset(kPath);
    // The path has no extension, as the asset loader takes it; the second message adds .json to
    // point at the file.
    if (!json) {
        engine::Log("AutoPlay").error("{} is missing or malformed", kPath);
        return std::nullopt;
    }
    std::string error;
    auto plan = FromJson(*json, error);
    if (!plan) engine::Log("AutoPlay").error("{}.json: {}", kPath, error);
    return plan;
}

ArsenalCatalogue ArsenalCatalogue::Load() {
    ArsenalCatalogue c;
    c.guns = CatalogueLoader::LoadGuns();
    c.defenses = CatalogueLoader::LoadDefenses();
    c.supports = CatalogueLoader::LoadSupports();
    c.upgrades = CatalogueLoader::LoadUpgrades();
    // A default-built record is the source of a new player's gems, so the two cannot drift apart.
    c.startingGems = ThePlayerData{}.iGem;
    for (auto& r : CatalogueLoader::LoadRewards())
        if (r->eReward == E::REWARD::victory_gem_easy) c.victoryValue = r->iValue;
    if (auto price = CatalogueLoader::LoadPriceConfig()) c.defenseUnitPrice = price->fUnitPriceGem_Defense;
    // Adds one entry per level even if its data is missing, so that level n is found at index n -
    // 1.
    for (int n = 1; n <= 45; ++n) {
        const LevelData* level = engine::Resources::Load<LevelData>(LevelData::ResourcePath(n));
        long long sum = 0;
        int kinds = 0;
        // A missing level gives an empty list, so the body below never runs with a null level.
        for (const LevelData::Zombie& entry : level ? level->LIST_ZOMBIE_IN_LEVEL : std::vector<LevelData::Zombie>{}) {
            ZombieData* z = engine::Resources::Load<ZombieData>(ZombieData::ResourcePath(entry.ZOMBIE));
            // Bosses and kinds without data are left out of both the sum and the count, so they do
            // not pull the average down.
            if (!z || z->bIsBoss) continue;
            ++kinds;
            // Wave w counts 20 * w zombies of the kind. With 3 waves and a steady 10 health that
            // is 20 * 10 * (1 + 2 + 3) = 1200. The 20LL keeps the product in 64 bits.
            for (int w = 1; w <= level->iTotalWave; ++w)
                sum += 20LL * w * z->GetHp(n, w, E::DIFFICUFT::easy);
        }
        // The average over the kinds: sums of 1200 and 1800 give 1500. A level with no usable kind
        // gets 0 and avoids a division by zero.
        c.levelHp.push_back(kinds > 0 ? sum / kinds : 0);
    }
    return c;
}

PlausibleArsenal PlausibleArsenalBefore(int level, const ArsenalPlan& plan, const ArsenalCatalogue& catalogue) {
    Owned o(catalogue);
    PlausibleArsenal out;
    // Starting gems count as earned, which keeps earned minus spent equal to the gems in the
    // record.
    out.earned = o.record.iGem;
    Spend(o, out, plan, catalogue, 0);
    // Level 1 has no wins behind it and skips the loop; level 6 replays 5. Levels beyond the
    // catalogue replay only the wins it has health figures for.
    const int last = std::min(level - 1, static_cast<int>(catalogue.levelHp.size()));
    for (int won = 1; won <= last; ++won) {
        const int gems = RewardData::VictoryGem(plan.defenseLeft, catalogue.levelHp[static_cast<size_t>(won - 1)],
                                                catalogue.victoryValue);
        o.record.iGem += gems;
        out.earned += gems;
        // Levels are counted from 0 in the record. The win must be entered before FreeUnlocks,
        // which compares the number of levels won.
        o.record.SetStar(won - 1, kStarsOfAnEasyWin);
        FreeUnlocks(o);
        // Going into the next level the player first refills what is on the bar, then goes on with the order.
        if (won == last) {
            // The bar comes first, since Restock buys ammunition only for equipped guns.
            FillBar(o, plan);
            Restock(o, out, plan, level);
        }
        Spend(o, out, plan, catalogue, won);
    }
    // A gun bought just now takes its place on the bar with what the gems left buy for it.
    FillBar(o, plan);
    Restock(o, out, plan, level);
    // Copied last, after the final bar and restock, so the result holds the state at the start of
    // the level.
    out.record = o.record;
    return out;
}

// Replaces gems, stars and item entries with the worked-out ones; entries the live record lacks
// are skipped. Without a live record it does nothing.
void ApplyToLiveRecord(const ThePlayerData& plausible) {
    ThePlayerData* live = TheDataManager::Record();
    if (!live) return;
    live->iGem = plausible.iGem;
    live->LIST_STAR = plausible.LIST_STAR;
    // Values are copied into the live entries, which the catalogue's assets share.
    for (const auto& e : plausible.LIST_WEAPON)
        if (WeData* d = live->GetWeapon(e->eWeapon)) *d = *e;
    for (const auto& e : plausible.LIST_DEFENSE)
        if (DeData* d = live->GetDefense(e->eDefense)) *d = *e;
    for (const auto& e : plausible.LIST_SUPPORT)
        if (SuData* d = live->GetSupport(e->_support)) *d = *e;
    for (const auto& e : plausible.LIST_UPGRADE)
        if (Updata* d = live->GetUpgarde(e->eUpgrade)) *d = *e;
    // Must follow the copying, so that the managers set themselves up from the new values. Either
    // may be absent.
    if (TheWeaponManager* weapons = TheWeaponManager::Instance()) weapons->Init();
    if (TheUpgradeManager* upgrades = TheUpgradeManager::Instance()) upgrades->Init();
}

}  // namespace autoplay
