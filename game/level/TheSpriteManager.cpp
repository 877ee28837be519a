/*
 * Fills and searches the tables that map item and support kinds to sprite paths. Authored and
 * AuthoredSupports walk the enumerations and build each path from a folder and the kind's name;
 * the getters scan a table in order through FirstOf. The builders return their tables and leave
 * the members alone, so the members have to be assigned before a lookup can find anything.
 */
#include "game/level/TheSpriteManager.hpp"

#include <string>

namespace {

// The member pointer says which field to compare, so one search serves the different entry types.
// The result points into the list and must not be kept once the list is resized or reassigned.
template <class List, class Kind, class Member>
auto FirstOf(const List& list, Kind kind, Member member) -> decltype(&list.front()) {
    for (const auto& entry : list)
        if (entry.*member == kind) return &entry;
    return nullptr;
}

// Every kind of an item enumeration except its "none" value (0), with the picture named after the kind.
template <class E, class Entry, class Member>
std::vector<Entry> AllKinds(const char* folder, Member member) {
    std::vector<Entry> out;
    // Starts at 1 to skip the none value, so looking that value up in a table built here gives
    // null.
    for (int i = 1; i < TheEnumManager::Count<E>(); ++i) {
        Entry e;
        e.*member = static_cast<E>(i);
        // Hat_Viking in the hats folder gives sprites/items/hats/Hat_Viking; renaming a kind
        // therefore changes the path it loads.
        e.sprSprite = std::string(folder) + std::string(TheEnumManager::ToName(static_cast<E>(i)));
        out.push_back(e);
    }
    return out;
}

}  // namespace

const TheSpriteManager::HatItemForZombie* TheSpriteManager::ItemsForZombie::GetHat(
    TheEnumManager::HAT_OF_ZOMBIE _hat) const {
    return FirstOf(LIST_HAT_FOR_ZOMBIE, _hat, &HatItemForZombie::eHat);
}
const TheSpriteManager::WeaponItemForZombie* TheSpriteManager::ItemsForZombie::GetWeapon(
    TheEnumManager::WEAPON_OF_ZOMBIE _weapon) const {
    return FirstOf(LIST_WEAPON_FOR_ZOMBIE, _weapon, &WeaponItemForZombie::eWeapon);
}
const TheSpriteManager::ShieldItemForZombie* TheSpriteManager::ItemsForZombie::GetShield(
    TheEnumManager::SHIELD_OF_ZOMBIE _shield) const {
    return FirstOf(LIST_SHIELD_FOR_ZOMBIE, _shield, &ShieldItemForZombie::eShield);
}

TheSpriteManager::ItemsForZombie TheSpriteManager::ItemsForZombie::Authored() {
    using TE = TheEnumManager;
    ItemsForZombie t;
    t.LIST_HAT_FOR_ZOMBIE =
        AllKinds<TE::HAT_OF_ZOMBIE, HatItemForZombie>("sprites/items/hats/", &HatItemForZombie::eHat);
    t.LIST_WEAPON_FOR_ZOMBIE =
        AllKinds<TE::WEAPON_OF_ZOMBIE, WeaponItemForZombie>("sprites/items/weapons/", &WeaponItemForZombie::eWeapon);
    t.LIST_SHIELD_FOR_ZOMBIE =
        AllKinds<TE::SHIELD_OF_ZOMBIE, ShieldItemForZombie>("sprites/items/shields/", &ShieldItemForZombie::eShield);
    return t;
}

const TheSpriteManager::SpriteOfSupport* TheSpriteManager::GetSpriteOfSupport(TheEnumManager::SUPPORT _support) const {
    return FirstOf(SPRITE_OF_SUPPORT, _support, &SpriteOfSupport::eSupport);
}

std::vector<TheSpriteManager::SpriteOfSupport> TheSpriteManager::AuthoredSupports() {
    std::vector<SpriteOfSupport> out;
    // Starts at 0, since supports have no none value to leave out.
    for (int i = 0; i < TheEnumManager::Count<TheEnumManager::SUPPORT>(); ++i) {
        const auto s = static_cast<TheEnumManager::SUPPORT>(i);
        out.push_back({s, "sprites/supports/" + std::string(TheEnumManager::ToName(s))});
    }
    return out;
}

void TheSpriteManager::Awake() {
    RegisterInstance(this);
}
