// The damage numbers allocate nothing once warm: 1,000 hits over a small horde, some adding into a rising number
// and some taking a number from the pool, count no operator new. A suite of its own, because it links the
// process-wide counting operator new.
#include <gtest/gtest.h>

#include <vector>

#include "AllocationCounter.hpp"
#include "game/level/ZombiesTestSupport.hpp"

namespace {

using ZOMBIE = TheEnumManager::ZOMBIE;

class DamageNumberAllocations : public zombies_testing::ZombiesTest {};

TEST_F(DamageNumberAllocations, AThousandHitsAfterWarmUpAllocateNothing) {
    StartWith(ZOMBIE::zombie_1);
    std::vector<Zombie*> zombies;
    for (int i = 0; i < 8; ++i)
        if (Zombie* z =
                Spawn(ZOMBIE::zombie_1, {3.0f + 0.6f * static_cast<float>(i), -3.0f + 0.8f * static_cast<float>(i)}))
            zombies.push_back(z);
    ASSERT_GE(zombies.size(), 4u);
    for (Zombie* z : zombies)
        z->HEALTH->iHP = 1e9f;
    // Hits on a zombie now and then (a new number each time) and in bursts (adding up), with frames between.
    auto hits = [&](int n, long long* allocations) {
        for (int i = 0; i < n; ++i) {
            Zombie* z = zombies[static_cast<size_t>(i * 7 % static_cast<int>(zombies.size()))];
            const long long before = bench_support::Allocations();
            z->HEALTH->ReduceHp(static_cast<float>(i % 40 + 1));
            if (allocations) *allocations += bench_support::Allocations() - before;
            if (i % 3 == 0) Step();
        }
    };
    hits(1000, nullptr);  // the pool grows to what this hail needs, the texts find their buffers
    long long allocations = 0;
    hits(1000, &allocations);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
