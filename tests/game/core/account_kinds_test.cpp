// The item level an NFT level gives: 1-7 as they are, anything outside clamped with a log line.
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/Log.hpp"
#include "game/core/AccountKinds.hpp"

namespace {

TEST(NftLevels, LevelsOutsideOneToSevenAreClampedWithALogLine) {
    using L = TheEnumManager::ITEM_LEVEL;
    const struct {
        int nft;
        L level;
        bool logged;
    } cases[] = {
        {1, L::level_1, false}, {5, L::level_5, false}, {7, L::level_7, false},      {0, L::level_1, true},
        {-3, L::level_1, true}, {8, L::level_7, true},  {INT_MAX, L::level_7, true}, {INT_MIN, L::level_1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nft);
        engine::LogCapture log;
        EXPECT_EQ(account_kinds::ItemLevelOfNft(c.nft), c.level);
        EXPECT_EQ(log.Contains({"[Account]", "outside 1-7"}), c.logged);
    }
}

}  // namespace
