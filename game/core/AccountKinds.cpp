/*
 * Maps an NFT level number onto the zero-based item levels, bounding it before the cast.
 */
#include "game/core/AccountKinds.hpp"

#include <algorithm>

#include "engine/platform/Log.hpp"

namespace account_kinds {

TheEnumManager::ITEM_LEVEL ItemLevelOfNft(int nftLevel) {
    constexpr int kLevels = static_cast<int>(TheEnumManager::ITEM_LEVEL::level_7) + 1;
    const int clamped = std::clamp(nftLevel, 1, kLevels);
    if (clamped != nftLevel)
        engine::Log("Account").warn("NFT level {} is outside 1-{}; using level_{}", nftLevel, kLevels, clamped);
    // Level 9, for example, clamps to 7, and 7 - 1 = 6 is level_7.
    return static_cast<TheEnumManager::ITEM_LEVEL>(clamped - 1);
}

}  // namespace account_kinds
