/*
 * Pins how rewards turn into gems and support items. The gem formula is tested as a pure function,
 * while the other tests boot a DataWorld and compare the player record before and after a grant.
 * Those grants change the shared record cumulatively, so the table-driven test measures
 * differences rather than totals. The last test covers looking rewards up by kind, including a
 * kind with no entry.
 */
#include "game/data/RewardData.hpp"

#include <gtest/gtest.h>

#include "game/data/DataWorld.hpp"

using E = TheEnumManager;
using R = E::REWARD;
using data_test::DataWorld;

TEST(RewardData, VictoryGemRule) {
    // The expected values follow factor * iValue plus hp / 50 up to 50000 hp and hp / 100 beyond
    // that, with fractions dropped. For example, 0.75 * 100 + 20000 / 50 = 475, and 50100 hp gives
    // 1000 + 100 / 100 = 1001.
    const struct {
        float factor;
        long long hp;
        int iValue;
        int expected;
    } cases[] = {
        {0.75f, 20000, 100, 475}, {0.0f, 20000, 100, 400},     {1.0f, 0, 100, 100},    {0.0f, 50049, 0, 1000},
        {0.0f, 50050, 0, 1000},   {0.0f, 50100, 0, 1001},      {0.0f, 60000, 0, 1100}, {0.0f, 49, 0, 0},
        {0.333f, 0, 10, 3},       {0.5f, 10000000, 0, 100500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RewardData::VictoryGem(c.factor, c.hp, c.iValue), c.expected) << c.factor << " " << c.hp;
    }
}

TEST_F(DataWorld, TakingARewardGrantsItPlaysTheSoundAndSaves) {
    Boot();
    auto purchases = [&] { return std::count(services.sounds.begin(), services.sounds.end(), "ui_purchase"); };
    // Only the victory row draws on this: 75 + 400 = 475 gems. The other rows must ignore it.
    const RewardData::LevelResult level{0.75f, 20000};
    auto counts = [&] {
        std::array<int, 4> c{};
        for (int i = 0; i < 4; ++i)
            c[i] = record().GetSupport(static_cast<E::SUPPORT>(i))->iCurrentValue;
        return c;
    };
    struct Case {
        R kind;
        int iValue;
        int gems;                // gained
        std::array<int, 4> add;  // grenade, freeze, poison, big bomb
        bool sound;
    };
    // Gift packs carry iValue 9 to show that their contents are fixed at one of each listed item.
    // The gun row grants no gems, supports or sound, yet must still save.
    const Case cases[] = {
        {R::ads_free_gem, 20, 20, {0, 0, 0, 0}, true},         {R::check_in_d1_gem, 30, 30, {0, 0, 0, 0}, true},
        {R::check_in_d3_grenade, 2, 0, {2, 0, 0, 0}, true},    {R::check_in_d5_freeze, 3, 0, {0, 3, 0, 0}, true},
        {R::check_in_d16_poison, 1, 0, {0, 0, 1, 0}, true},    {R::check_in_d8_bigbomb, 2, 0, {0, 0, 0, 2}, true},
        {R::victory_gem_normal, 100, 475, {0, 0, 0, 0}, true}, {R::ads_gift_pack_1, 9, 0, {1, 0, 0, 0}, true},
        {R::ads_gift_pack_2, 9, 0, {0, 1, 1, 0}, true},        {R::ads_gift_pack_3, 9, 0, {1, 0, 1, 1}, true},
        {R::ads_gift_pack_4, 9, 0, {1, 1, 1, 1}, true},        {R::unlock_gun_ak47, 50, 0, {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        RewardData reward;
        reward.eReward = c.kind;
        reward.iValue = c.iValue;
        const int gemsBefore = record().iGem;
        const auto before = counts();
        const size_t soundsBefore = services.sounds.size();
        const auto purchasesBefore = purchases();
        // Kinds don't repeat in the table, so this value differs per row and a file left by an
        // earlier row cannot match.
        record().iCurrentLevel = 30 + static_cast<int>(c.kind);  // an unsaved change the reward's save carries
        reward.GetReward(level);
        EXPECT_EQ(record().iGem - gemsBefore, c.gems) << E::ToName(c.kind);
        const auto after = counts();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(after[i] - before[i], c.add[i]) << E::ToName(c.kind) << " support " << i;
        // Together with the next check, this rules out an extra or different sound.
        EXPECT_EQ(services.sounds.size() - soundsBefore, c.sound ? 1u : 0u) << E::ToName(c.kind);
        EXPECT_EQ(purchases() - purchasesBefore, c.sound ? 1 : 0) << E::ToName(c.kind);
        EXPECT_EQ(OnDisk(), record()) << E::ToName(c.kind);
    }
}

TEST_F(DataWorld, SupportRewardsIgnoreTheArmorysCap) {
    Boot();
    SupportData* bomb = weapons->GetSupport(E::SUPPORT::big_bomb);
    // Starting exactly at the cap means a clamped grant would leave the count unchanged.
    bomb->DATA().iCurrentValue = bomb->iMaxValue;
    RewardData* day8 = data->GetReward(R::check_in_d8_bigbomb);
    ASSERT_NE(day8, nullptr);
    day8->iValue = 2;
    day8->GetReward();
    EXPECT_EQ(bomb->DATA().iCurrentValue, bomb->iMaxValue + 2);
}

TEST_F(DataWorld, RewardLookupAndVictoryKindsByDifficulty) {
    Boot();
    for (int d = 0; d < 3; ++d) {
        // Relies on the three victory kinds having consecutive enum values.
        const auto kind = static_cast<R>(static_cast<int>(R::victory_gem_easy) + d);
        ASSERT_NE(data->GetReward(kind), nullptr);
        EXPECT_GT(data->GetReward(kind)->iValue, 0);
    }
    // The free-gem reward is the first entry, so erasing it must make its lookup return null, not
    // a neighbouring reward.
    data->LIST_REWARD.erase(data->LIST_REWARD.begin());
    EXPECT_EQ(data->GetReward(R::ads_free_gem), nullptr);
}
