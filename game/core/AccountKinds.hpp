// What the game reads of a linked online account, named on the lowest floor so that the armory can take the
// account's NFT weapons from the game services without reaching into the web API's records (game/online),
// whose client turns its answer into this.
#pragma once

#include <string>
#include <vector>

#include "game/core/TheEnumManager.hpp"

namespace account_kinds {

// One NFT weapon of the account.
struct NftWeapon {
    std::string name;  // matched, ignoring letter case, against a gun's name
    int level = 1;     // 1-based, as the service counts: NFT level 1 is level_1
    bool infiniteAmmo = false;
};

// The account as the armory's sync needs it.
struct NftAccount {
    std::vector<NftWeapon> weapons;  // in the answer's order
    bool hasInGameItems = false;     // the account has stored in-game items before (not its first sync)
};

// The item level of an NFT level: NFT level 1 is level_1; levels outside 1-7 are clamped into level_1-level_7
// with a log line (a level 0 NFT still unlocks its gun, at level_1).
TheEnumManager::ITEM_LEVEL ItemLevelOfNft(int nftLevel);

}  // namespace account_kinds
