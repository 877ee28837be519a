/*
 * Works out what a give-away pays and adds it to a player record. GetReward is the live path: it
 * fetches the current record, plays the sound, calls Grant and saves. Grant touches only the
 * record it is given; it picks victory gems and gift packs by kind and the check-in days by the
 * spelling of the enumeration's name, so renaming those values can change what they pay.
 */
#include "game/data/RewardData.hpp"

#include "game/core/GameServices.hpp"
#include "game/data/TheDataManager.hpp"

using E = TheEnumManager;
using R = E::REWARD;

namespace {
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A record without an entry for this support is left unchanged.
void AddSupport(ThePlayerData& record, E::SUPPORT kind, int amount) {
    // Rewards ignore the support's cap, which only limits what the armory sells.
    if (SuData* entry = record.GetSupport(kind)) entry->iCurrentValue += amount;
}
}  // namespace

bool RewardData::IsUnlockKind(R kind) {
    return E::ToName(kind).starts_with("unlock");
}

int RewardData::VictoryGem(float defenseFactor, long long totalZombieHp, int iValue) {
    // The cast drops the fraction: a factor of 0.5 with an iValue of 101 pays 50 gems, not 51.
    const int defensePart = static_cast<int>(defenseFactor * static_cast<float>(iValue));
    const long long h = totalZombieHp / 50;
    // h is the gems at one per 50 HP, rounded down. For 60,000 HP it is 1,200, so this part is
    // 1,000 + 200 / 2 = 1,100.
    const long long healthPart = h <= 1000 ? h : 1000 + (h - 1000) / 2;
    return defensePart + static_cast<int>(healthPart);
}

int RewardData::GetVictoryGem(float defenseFactor, long long totalZombieHp) const {
    return VictoryGem(defenseFactor, totalZombieHp, iValue);
}

void RewardData::Grant(ThePlayerData& record, const LevelResult& level) const {
    switch (eReward) {
        case R::ads_free_gem:
            record.iGem += iValue;
            return;
        case R::victory_gem_easy:
        case R::victory_gem_normal:
        case R::victory_gem_nightmate:
            record.iGem += GetVictoryGem(level.fDefenseFactor, level.iTotalZombieHp);
            return;
        case R::ads_gift_pack_1:
            AddSupport(record, E::SUPPORT::grenade, 1);
            return;
        case R::ads_gift_pack_2:
            AddSupport(record, E::SUPPORT::poison, 1);
            AddSupport(record, E::SUPPORT::freeze, 1);
            return;
        case R::ads_gift_pack_3:
            AddSupport(record, E::SUPPORT::big_bomb, 1);
            AddSupport(record, E::SUPPORT::poison, 1);
            AddSupport(record, E::SUPPORT::grenade, 1);
            return;
        case R::ads_gift_pack_4:
            AddSupport(record, E::SUPPORT::big_bomb, 1);
            AddSupport(record, E::SUPPORT::poison, 1);
            AddSupport(record, E::SUPPORT::freeze, 1);
            AddSupport(record, E::SUPPORT::grenade, 1);
            return;
        default:
            break;
    }
    // The check-in days say what they grant in the word after the day number.
    const std::string_view name = E::ToName(eReward);
    if (!name.starts_with("check_in_d")) return;  // the unlock kinds grant nothing here
    // Only the ending picks the reward; a check-in name with none of these endings grants nothing.
    if (EndsWith(name, "_gem")) {
        record.iGem += iValue;
    } else if (EndsWith(name, "_grenade")) {
        AddSupport(record, E::SUPPORT::grenade, iValue);
    } else if (EndsWith(name, "_freeze")) {
        AddSupport(record, E::SUPPORT::freeze, iValue);
    } else if (EndsWith(name, "_poison")) {
        AddSupport(record, E::SUPPORT::poison, iValue);
    } else if (EndsWith(name, "_bigbomb")) {
        AddSupport(record, E::SUPPORT::big_bomb, iValue);
    }
}

void RewardData::GetReward(const LevelResult& level) {
    auto* data = TheDataManager::Instance();
    // Without a data manager nothing happens at all: no sound, no reward, no save.
    if (!data) return;
    if (!IsUnlockKind(eReward)) Services().PlaySound("ui_purchase");
    Grant(data->thisPlayerData, level);
    data->SaveDataPlayer();
}
