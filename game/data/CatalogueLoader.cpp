/*
 * Turns the JSON catalogue assets into the game's records of guns, defenses, supports, upgrades,
 * rewards, game info and prices. A Load function fetches the asset's text through ReadList and
 * passes it to the Parse function of its kind, which can also be given text directly. For the
 * lists, ReadAll builds the entries one by one and drops those that raised errors;
 * CheckOnePerValue then removes duplicates and logs enumeration values left without an entry, a
 * step game info skips. A bad entry costs only itself, so a list may come back short or empty, and
 * CheckPlayable decides whether what remains is enough to play.
 */
#include "game/data/CatalogueLoader.hpp"

#include <algorithm>
#include <set>

#include "engine/platform/Files.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"

using E = TheEnumManager;
using engine::JsonReader;

namespace {

spdlog::logger& Log() {
    return engine::Log("Data");
}

// The result serves both to open the asset and to label messages about it: "Data/Guns" becomes
// "Data/Guns.json".
std::string FileOf(std::string_view resource) {
    return std::string(resource) + ".json";
}

// The text of a catalogue asset, or none (logged) when it is missing or unreadable.
std::optional<std::string> ReadList(std::string_view resource) {
    auto text = engine::ReadAsset(FileOf(resource));
    if (!text) Log().error("{}: missing or unreadable", FileOf(resource));
    return text;
}

// Reports values of the enumeration that no asset carries, and drops a second asset for the same value.
template <class Key, class T, class KeyOf>
void CheckOnePerValue(std::vector<std::shared_ptr<T>>& list, KeyOf keyOf, const std::string& file,
                      bool requireAll = true) {
    // Values met so far. The list is walked in asset order, so the first entry for a value wins.
    // ReadAll has already dropped entries with errors, so a value whose only entry was bad is
    // reported below as having no entry.
    std::set<Key> seen;
    std::vector<std::shared_ptr<T>> kept;
    for (auto& item : list) {
        const Key k = keyOf(*item);
        // The insert's second result is false when the value was already in the set, which makes
        // one lookup do for both the test and the recording.
        if (!seen.insert(k).second) {
            Log().error("{}: {}: a second entry; ignored", file, E::ToName(k));
            continue;
        }
        kept.push_back(std::move(item));
    }
    // The kept entries were moved out, so the old list now holds null pointers mixed with rejected
    // duplicates and has to be replaced as a whole, before the early return below.
    list = std::move(kept);
    if (!requireAll) return;
    // Relies on the enumeration's values running from 0 to Count - 1 without gaps. A missing value
    // is only logged: the list is still returned, so code that looks up a value must be ready to
    // find nothing.
    for (int i = 0; i < E::Count<Key>(); ++i) {
        if (!seen.count(static_cast<Key>(i))) {
            Log().error("{}: {}: no entry", file, E::ToName(static_cast<Key>(i)));
        }
    }
}

// Reads an optional vector of two or three numbers. False means the field was there but unusable;
// in that case, and when the field is absent, out keeps the value it came in with.
bool ReadVector3(JsonReader& r, const char* field, engine::Vector3& out, const std::string& at) {
    std::vector<float> v;
    if (!r.Has(field)) return true;
    if (!r.Get(field, v)) return false;
    if (v.size() < 2 || v.size() > 3) {
        r.Fail(at + "." + field, "expected [x, y] or [x, y, z]");
        return false;
    }
    // A missing third number becomes 1 rather than 0, as suits a scale: [0.5, 0.5] gives (0.5,
    // 0.5, 1).
    out = {v[0], v[1], v.size() == 3 ? v[2] : 1.0f};
    return true;
}

// Returns a record even when some of its fields failed. The failures are noted on the reader, and
// ReadAll discards the gun because of them, so the result must not be used without that check.
std::shared_ptr<GunData> ReadGun(JsonReader& r, const std::string& at) {
    auto gun = std::make_shared<GunData>();
    // When there is no such object to read, this block is skipped and ORIGINAL_DATA stays as the
    // GunData constructor left it.
    if (auto o = r.Object("ORIGINAL_DATA")) {
        WeData& d = gun->ORIGINAL_DATA;
        o->GetEnum("eWeapon", d.eWeapon, E::Table<E::WEAPON>());
        o->GetEnum("eLevel", d.eLevel, E::Table<E::ITEM_LEVEL>(), false);
        o->Get("bUnlocked", d.bUnlocked, false);
        o->Get("bEquiped", d.bEquiped, false);
        o->GetInRange("iCurrentAmmo", d.iCurrentAmmo, 0, 1000000, false);
        o->Get("bIsDefaultGun", d.bIsDefaultGun, false);
    }
    r.Get("strNAME", gun->strNAME);
    r.Get("objHand", gun->objHand, false);
    r.Get("sprIcon", gun->sprIcon, false);
    r.Get("sprIcon_gray", gun->sprIcon_gray, false);
    r.Get("spriteOfWeaponShell", gun->spriteOfWeaponShell, false);
    r.Get("sprBullet", gun->sprBullet, false);
    // The result can be ignored: a wrong length has already been noted through Fail, and that is
    // what makes ReadAll drop the gun.
    ReadVector3(r, "vScaleOfBullet", gun->vScaleOfBullet, at);
    r.GetInRange("fRangeOfBullet", gun->fRangeOfBullet, 0.0f, 100.0f);
    // The lower bounds of this field and the next two keep zero out, while ammo totals and prices
    // further down may be 0.
    r.GetInRange("fTimeloadOrBullet", gun->fTimeloadOrBullet, 0.01f, 10.0f);
    r.GetInRange("iBulletInEachGroup", gun->iBulletInEachGroup, 1, 50);
    r.GetInRange("iAmmoInMagazine", gun->iAmmoInMagazine, 1, 1000);
    r.Get("LIST_DAMAGE", gun->LIST_DAMAGE);
    r.GetInRange("iMaxAmmo", gun->iMaxAmmo, 0, 1000000);
    r.GetInRange("iAmmoToBuy", gun->iAmmoToBuy, 0, 1000000);
    r.GetInRange("iPriceToBuyAmmo", gun->iPriceToBuyAmmo, 0, 1000000);
    r.Get("bIsOnlyCoinUnlock", gun->bIsOnlyCoinUnlock, false);
    r.Get("bIsOnlyNftUnlock", gun->bIsOnlyNftUnlock, false);
    r.GetInRange("iLevelToUnlock", gun->iLevelToUnlock, 0, 1000);
    r.GetInRange("iPriceToUnlock", gun->iPriceToUnlock, 0, 10000000);
    r.Get("LIST_UPGRADE_PRICE", gun->LIST_UPGRADE_PRICE);
    // Damage and prices are looked up by level, so a short list would read past its end.
    if (gun->LIST_DAMAGE.size() != static_cast<size_t>(E::Count<E::ITEM_LEVEL>()))
        r.Fail(at + ".LIST_DAMAGE", "needs 7 entries");
    // One price fewer than there are levels, because seven levels have six steps between them. The
    // sizes follow the ITEM_LEVEL enumeration but the numbers in both messages are fixed text, so
    // a new level means editing them too.
    if (gun->LIST_UPGRADE_PRICE.size() != static_cast<size_t>(E::Count<E::ITEM_LEVEL>() - 1)) {
        r.Fail(at + ".LIST_UPGRADE_PRICE", "needs 6 entries");
    }
    // The list is read whole, without a range, so the sign of its numbers is tested here. One
    // negative number is enough to lose the gun; several add one failure each.
    for (int v : gun->LIST_DAMAGE) {
        if (v < 0) r.Fail(at + ".LIST_DAMAGE", "negative");
    }
    for (int v : gun->LIST_UPGRADE_PRICE) {
        if (v < 0) r.Fail(at + ".LIST_UPGRADE_PRICE", "negative");
    }
    return gun;
}

// Shared loop behind the list parsers: readOne turns one element of the array under key into a T,
// and this function decides whether to keep it. The survivors stay in asset order, which
// CheckOnePerValue depends on to let the first duplicate win.
template <class T, class ReadOne>
std::vector<std::shared_ptr<T>> ReadAll(const nlohmann::json& json, const std::string& file, const char* key,
                                        ReadOne readOne) {
    std::vector<std::shared_ptr<T>> out;
    JsonReader root(json, file, "Data");
    int index = 0;
    for (JsonReader& item : root.Array(key)) {
        // The error list belongs to the whole asset and keeps growing, so an entry is judged by
        // whether the count rose while it was being read. If two errors came from earlier entries,
        // this one is kept only if the count is still 2 afterwards. Testing for an empty list
        // instead would drop every entry after the first bad one.
        const size_t errorsBefore = root.errors().size();
        // The index advances for dropped entries too, so "guns[2]" names the third element of the
        // asset and not the third one kept.
        const std::string at = std::string(key) + "[" + std::to_string(index++) + "]";
        auto value = readOne(item, at);
        if (root.errors().size() == errorsBefore) out.push_back(std::move(value));
    }
    return out;
}

}  // namespace

namespace CatalogueLoader {

// fileName only labels messages; nothing is opened here. Text that does not parse gives an empty
// list, the same result as an asset whose entries were all dropped.
std::vector<std::shared_ptr<GunData>> ParseGuns(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    auto json = engine::ParseJson(text, file);
    if (!json) return {};
    auto guns = ReadAll<GunData>(*json, file, "guns", ReadGun);
    // The key sits inside ORIGINAL_DATA, so the lambda digs it out. It must run after ReadAll:
    // otherwise a broken first entry could push out a good second one for the same weapon.
    CheckOnePerValue<E::WEAPON>(
        guns, [](const GunData& g) { return g.ORIGINAL_DATA.eWeapon; }, file);
    return guns;
}

// An unreadable asset and one without a usable gun both come back as an empty vector, so the
// caller cannot tell them apart from the result.
std::vector<std::shared_ptr<GunData>> LoadGuns(std::string_view resource) {
    auto text = ReadList(resource);
    if (!text) return {};
    return ParseGuns(*text, FileOf(resource));
}

std::vector<std::shared_ptr<DefenseData>> ParseDefenses(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    auto json = engine::ParseJson(text, file);
    if (!json) return {};
    // The lambda leaves its position argument unnamed because its checks all go through the
    // reader; only ReadGun needs it, for the failures it words itself.
    auto list = ReadAll<DefenseData>(*json, file, "defenses", [](JsonReader& r, const std::string&) {
        auto d = std::make_shared<DefenseData>();
        if (auto o = r.Object("ORIGINAL_DATA")) {
            o->GetEnum("eDefense", d->ORIGINAL_DATA.eDefense, E::Table<E::DEFENSE>());
            o->GetEnum("eLevel", d->ORIGINAL_DATA.eLevel, E::Table<E::ITEM_LEVEL>(), false);
            o->Get("bDefault", d->ORIGINAL_DATA.bDefault, false);
            o->Get("bUnlocked", d->ORIGINAL_DATA.bUnlocked, false);
            o->Get("bEquiped", d->ORIGINAL_DATA.bEquiped, false);
        }
        r.Get("strName", d->strName);
        r.Get("objDefense", d->objDefense, false);
        r.Get("sprIcon", d->sprIcon, false);
        // Zero is accepted here, but a default defense with 0 does not count as usable in
        // CheckPlayable.
        r.GetInRange("iBaseDefense", d->iBaseDefense, 0, 1000000);
        r.Get("bIsOnlyCoinUnlock", d->bIsOnlyCoinUnlock, false);
        r.GetInRange("iLevelToUnlock", d->iLevelToUnlock, 0, 1000);
        // The asset uses this same spelling for the key, so the string and the data have to change
        // together.
        r.GetInRange("iPriteToUnlock", d->iPriteToUnlock, 0, 10000000);
        return d;
    });
    CheckOnePerValue<E::DEFENSE>(
        list, [](const DefenseData& d) { return d.ORIGINAL_DATA.eDefense; }, file);
    return list;
}

std::vector<std::shared_ptr<SupportData>> ParseSupports(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    auto json = engine::ParseJson(text, file);
    if (!json) return {};
    // Follows the same pattern as the defenses: a record is built whatever the fields hold, and
    // ReadAll drops it if reading it raised an error.
    auto list = ReadAll<SupportData>(*json, file, "supports", [](JsonReader& r, const std::string&) {
        auto s = std::make_shared<SupportData>();
        if (auto o = r.Object("ORIGINAL_DATA")) {
            o->GetEnum("_support", s->ORIGINAL_DATA._support, E::Table<E::SUPPORT>());
            o->GetInRange("iCurrentValue", s->ORIGINAL_DATA.iCurrentValue, 0, 100000, false);
        }
        r.Get("strName", s->strName);
        r.Get("strContent", s->strContent, false);
        r.GetInRange("iPrice", s->iPrice, 0, 1000000);
        r.Get("sprIcon", s->sprIcon, false);
        r.GetInRange("iMaxValue", s->iMaxValue, 0, 100000);
        // Effect time and range may both be 0, so code that uses a support must not divide by
        // either without a check.
        r.GetInRange("fEffectTime", s->fEffectTime, 0.0f, 600.0f);
        r.GetInRange("fRange", s->fRange, 0.0f, 100.0f);
        r.GetInRange("iDamage", s->iDamage, 0, 1000000);
        return s;
    });
    CheckOnePerValue<E::SUPPORT>(
        list, [](const SupportData& s) { return s.ORIGINAL_DATA._support; }, file);
    return list;
}

std::vector<std::shared_ptr<UpgradeData>> ParseUpgrades(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    auto json = engine::ParseJson(text, file);
    if (!json) return {};
    auto list = ReadAll<UpgradeData>(*json, file, "upgrades", [](JsonReader& r, const std::string&) {
        auto u = std::make_shared<UpgradeData>();
        // Only the identity and the equipped flag live in the nested object; the star count and
        // the texts are read from the entry itself.
        if (auto o = r.Object("ORIGINAL_DATA")) {
            o->GetEnum("eUpgrade", u->ORIGINAL_DATA.eUpgrade, E::Table<E::KIND_OF_UPGRADE>());
            o->Get("bEquiped", u->ORIGINAL_DATA.bEquiped, false);
        }
        r.GetInRange("iStar", u->iStar, 0, 1000);
        r.Get("strName", u->strName);
        r.Get("strContent", u->strContent, false);
        r.Get("sprIcon", u->sprIcon, false);
        r.Get("sprIcon_gray", u->sprIcon_gray, false);
        return u;
    });
    CheckOnePerValue<E::KIND_OF_UPGRADE>(
        list, [](const UpgradeData& u) { return u.ORIGINAL_DATA.eUpgrade; }, file);
    return list;
}

std::vector<std::shared_ptr<RewardData>> ParseRewards(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    auto json = engine::ParseJson(text, file);
    if (!json) return {};
    auto list = ReadAll<RewardData>(*json, file, "rewards", [](JsonReader& r, const std::string&) {
        auto d = std::make_shared<RewardData>();
        // Rewards have no ORIGINAL_DATA object: the enumeration value is read from the entry's top
        // level, and the key lambda below takes it from there as well.
        r.GetEnum("eReward", d->eReward, E::Table<E::REWARD>());
        r.GetInRange("iValue", d->iValue, 0, 1000000);
        r.Get("sprIcon", d->sprIcon, false);
        r.Get("strContent", d->strContent, false);
        return d;
    });
    CheckOnePerValue<E::REWARD>(
        list, [](const RewardData& d) { return d.eReward; }, file);
    return list;
}

std::vector<std::shared_ptr<InfoGame>> ParseInfoGame(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    auto json = engine::ParseJson(text, file);
    if (!json) return {};
    auto list = ReadAll<InfoGame>(*json, file, "games", [](JsonReader& r, const std::string&) {
        auto g = std::make_shared<InfoGame>();
        r.GetEnum("ePlatform", g->ePlatform, E::Table<E::PLATFROM>());
        r.Get("NAME_GAME", g->NAME_GAME);
        r.Get("strLinkMoreGame", g->strLinkMoreGame, false);
        r.Get("strLinkLike", g->strLinkLike, false);
        r.Get("strFacebook", g->strFacebook, false);
        r.Get("sprLogoPNG", g->sprLogoPNG, false);
        r.Get("strAddress", g->strAddress, false);
        r.Get("strEmailReport", g->strEmailReport, false);
        r.Get("strEmailUser", g->strEmailUser, false);
        return g;
    });
    // Several records per platform are allowed (the first android one is used); none is required.
    return list;
}

// Unlike the lists, this asset is a single object, so there is nothing to keep when part of it is
// bad: one error rejects the whole configuration.
std::optional<PriceUnitConfig> ParsePriceConfig(std::string_view text, std::string_view fileName) {
    auto json = engine::ParseJson(text, fileName);
    if (!json) return std::nullopt;
    PriceUnitConfig c;
    JsonReader r(*json, std::string(fileName), "Data");
    r.GetInRange("fUnitPriceGem_Damage", c.fUnitPriceGem_Damage, 0.0f, 100000.0f, false);
    r.GetInRange("fUnitPriceGem_Defense", c.fUnitPriceGem_Defense, 0.0f, 100000.0f);
    // Tested after both fields have been read, so problems in either are noted before giving up.
    // Without this test a half-filled configuration would be returned as if it were complete.
    if (!r.ok()) return std::nullopt;
    return c;
}

std::vector<std::shared_ptr<DefenseData>> LoadDefenses(std::string_view resource) {
    auto text = ReadList(resource);
    if (!text) return {};
    return ParseDefenses(*text, FileOf(resource));
}

std::vector<std::shared_ptr<SupportData>> LoadSupports(std::string_view resource) {
    auto text = ReadList(resource);
    if (!text) return {};
    return ParseSupports(*text, FileOf(resource));
}

std::vector<std::shared_ptr<UpgradeData>> LoadUpgrades(std::string_view resource) {
    auto text = ReadList(resource);
    if (!text) return {};
    return ParseUpgrades(*text, FileOf(resource));
}

std::vector<std::shared_ptr<RewardData>> LoadRewards(std::string_view resource) {
    auto text = ReadList(resource);
    if (!text) return {};
    return ParseRewards(*text, FileOf(resource));
}

std::vector<std::shared_ptr<InfoGame>> LoadInfoGame(std::string_view resource) {
    auto text = ReadList(resource);
    if (!text) return {};
    return ParseInfoGame(*text, FileOf(resource));
}

// No value means the asset was unreadable, did not parse or held a bad field; the caller has to
// handle that case, as no default prices are filled in here.
std::optional<PriceUnitConfig> LoadPriceConfig(std::string_view resource) {
    auto text = ReadList(resource);
    if (!text) return std::nullopt;
    return ParsePriceConfig(*text, FileOf(resource));
}

// Returns an empty string when the catalogue is playable, otherwise a message about the first
// problem found, in the order guns, defenses, rewards. An empty list fails its test, so guns that
// could not be loaded show up here as a missing default gun.
std::string CheckPlayable(const std::vector<std::shared_ptr<GunData>>& guns,
                          const std::vector<std::shared_ptr<DefenseData>>& defenses,
                          const std::vector<std::shared_ptr<RewardData>>& rewards) {
    // Without these the game would start a level it cannot finish: nothing to shoot with, a line that falls at
    // once, or a victory popup with no reward to take (and so no way on).
    const bool gun = std::any_of(guns.begin(), guns.end(), [](const auto& g) {
        // One gun must carry all three flags. A default gun that is locked beside another that is
        // unlocked and equipped does not pass.
        return g->ORIGINAL_DATA.bIsDefaultGun && g->ORIGINAL_DATA.bUnlocked && g->ORIGINAL_DATA.bEquiped;
    });
    if (!gun) return "Data/Guns.json: guns: no usable default gun (one with bIsDefaultGun, unlocked and equipped)";
    const bool defense = std::any_of(defenses.begin(), defenses.end(), [](const auto& d) {
        return d->ORIGINAL_DATA.bDefault && d->ORIGINAL_DATA.bUnlocked && d->ORIGINAL_DATA.bEquiped &&
               d->iBaseDefense > 0;
    });
    if (!defense)
        return "Data/Defenses.json: defenses: no usable default defense (one with bDefault, unlocked, equipped "
               "and iBaseDefense above 0)";
    // Each difficulty needs its own entry, and the loop stops at the first one missing: with easy
    // and nightmate present, the message names victory_gem_normal. A new difficulty with its own
    // victory reward has to be added to this list.
    for (const E::REWARD needed : {E::REWARD::victory_gem_easy, E::REWARD::victory_gem_normal,
                                   E::REWARD::victory_gem_nightmate}) {
        const bool there =
            std::any_of(rewards.begin(), rewards.end(), [&](const auto& r) { return r->eReward == needed; });
        if (!there)
            return "Data/Rewards.json: rewards: no " + std::string(E::ToName(needed)) +
                   " entry (the victory of that difficulty pays it)";
    }
    return {};
}

// Loads the three catalogues afresh from their default assets, so it judges what the assets hold
// and not any records the game already has in memory. Each call repeats the reading, and the
// logging of problems along with it.
std::string CheckPlayable() {
    return CheckPlayable(LoadGuns(), LoadDefenses(), LoadRewards());
}

}  // namespace CatalogueLoader
