// The armory's account sync as the tab build runs it through the game services: the account's answer unlocks
// its NFT gun at the NFT's level with infinite ammunition shown in the slot, the purchased items go out on an
// account's first sync only, the rows keep the stored state while the answer is out, guns that gems, levels or
// the start gave are never locked, and answers that come late go where the Part's rule sends them.
#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "game/data/GunData.hpp"
#include "game/screens/ArmoryWorld.hpp"

namespace {

using armory_test::E;
using LEVEL = E::ITEM_LEVEL;
using W = E::WEAPON;
using account_kinds::NftAccount;

class ArmoryAccountSync : public armory_test::ArmoryWorld {
protected:
    void SetUp() override {
        ArmoryWorld::SetUp();
        services.netLive = services.nftLive = true;
        services.holdAccountAnswer = true;  // each test answers the tab build's request itself
    }
    MainPanelWeapon& panel() { return armory->m_MainPanelWeapon; }
    void Answer(const NftAccount& account) {
        auto callbacks = std::move(services.pendingAccount);
        ASSERT_TRUE(callbacks.onSuccess);
        callbacks.onSuccess(account);
    }
    void Fail() {
        auto callbacks = std::move(services.pendingAccount);
        ASSERT_TRUE(callbacks.onFail);
        callbacks.onFail();
    }
    bool Called(const std::string& call) const {
        return std::find(services.calls.begin(), services.calls.end(), call) != services.calls.end();
    }
    MainEquipedWeapon::SubWeapon* Slot(W w) { return armory->m_mainEquitpedWeapon.GetSubWeapon(Gun(w)); }
};

TEST_F(ArmoryAccountSync, TheAnswerUnlocksTheOwnedGunAtItsLevelWithInfiniteAmmoInItsSlot) {
    // A previous visit left the bazooka owned, equipped at level 2 with a counted magazine.
    Open([this](ThePlayerData&) {
        Equip(W::bazoka);
        Gun(W::bazoka)->DATA().eLevel = LEVEL::level_2;
    });
    // Until the answer comes the rows show what was stored.
    EXPECT_TRUE(panel().IsAccountSyncPending());
    ASSERT_NE(Slot(W::bazoka), nullptr);
    EXPECT_NE(Slot(W::bazoka)->txtAmmo->text, "∞");
    EXPECT_EQ(Gun(W::bazoka)->DATA().eLevel, LEVEL::level_2);

    Answer({{{"BAZOOKA", 5, true}}, /*hasInGameItems=*/false});
    EXPECT_FALSE(panel().IsAccountSyncPending());
    EXPECT_TRUE(Gun(W::bazoka)->bUNLOCKED());
    EXPECT_EQ(Gun(W::bazoka)->DATA().eLevel, LEVEL::level_5);
    EXPECT_TRUE(Gun(W::bazoka)->DATA().bIsInfiniteAmmo);
    ASSERT_NE(Slot(W::bazoka), nullptr);
    EXPECT_EQ(Slot(W::bazoka)->txtAmmo->text, "∞");
    EXPECT_TRUE(Called("itemsPost"));  // the account's first sync
    EXPECT_FALSE(Gun(W::stun_gun)->bUNLOCKED());
    // Written when the armory is left, and read back so at the next start.
    world->LoadSceneNow("Weapon");
    Step();
    EXPECT_EQ(OnDisk().GetWeapon(W::bazoka)->eLevel, LEVEL::level_5);
    EXPECT_TRUE(OnDisk().GetWeapon(W::bazoka)->bIsInfiniteAmmo);

    // The next visit: an account that stored its items before gets no post.
    services.calls.clear();
    Answer({{{"Bazooka", 5, true}}, /*hasInGameItems=*/true});
    EXPECT_FALSE(Called("itemsPost"));
}

// Whatever the account says (nothing, no NFTs, only NFTs of other guns), a gun a player got by the start, by
// gems or by winning levels stays unlocked and equipped.
TEST_F(ArmoryAccountSync, GunsFromTheStartGemsOrLevelsAreNeverLocked) {
    Open([this](ThePlayerData& r) {
        r.LIST_STAR = {3, 2, 1, 3, 3};  // five levels won: the shotgun (3) and the FN P90 (5) unlock by level
        Equip(W::m134);                 // bought with gems
    });
    ASSERT_TRUE(Gun(W::shotgun)->bUNLOCKED());
    ASSERT_TRUE(Gun(W::fn_p90)->bUNLOCKED());
    const struct {
        const char* name = "";
        bool fails = false;
        NftAccount account;
    } cases[] = {
        {"no account or a failed request", true, {}},
        {"an account without NFTs", false, {{}, true}},
        {"NFTs of no gun and of the stun gun", false, {{{"Golden Spoon", 7, true}, {"Stun Gun", 3, false}}, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world->LoadSceneNow("Weapon");
        Step();
        armory = MainCode_Weapon::Instance();
        if (c.fails)
            Fail();
        else
            Answer(c.account);
        for (W w : {W::colt_python, W::shotgun, W::fn_p90, W::m134}) {
            SCOPED_TRACE(E::ToName(w));
            EXPECT_TRUE(Gun(w)->bUNLOCKED());
        }
        EXPECT_TRUE(Gun(W::m134)->DATA().bEquiped);
        EXPECT_NE(Slot(W::m134), nullptr);
        EXPECT_FALSE(Gun(W::bazoka)->bUNLOCKED());
    }
}

// The Part sends an answer to whatever armory is open when it comes: an answer after the armory was left finds
// none and is dropped; one from an earlier visit lands on this visit's rows but does not end this visit's wait.
TEST_F(ArmoryAccountSync, LateAnswersGoToTheArmoryOpenThenAndEndOnlyTheirOwnWait) {
    Open();
    auto first = std::move(services.pendingAccount);
    world->LoadSceneNow("Weapon");  // the second visit asks again
    Step();
    armory = MainCode_Weapon::Instance();
    ASSERT_TRUE(panel().IsAccountSyncPending());
    first.onSuccess({{{"Stun Gun", 4, false}}, true});
    EXPECT_TRUE(Gun(W::stun_gun)->bUNLOCKED());
    EXPECT_EQ(Gun(W::stun_gun)->DATA().eLevel, LEVEL::level_4);
    EXPECT_TRUE(panel().IsAccountSyncPending());
    Fail();
    EXPECT_FALSE(panel().IsAccountSyncPending());
    EXPECT_FALSE(Gun(W::stun_gun)->bUNLOCKED());
    EXPECT_EQ(Gun(W::stun_gun)->DATA().eLevel, LEVEL::level_4);  // a failure keeps the level for the next answer

    world->LoadSceneNow("Weapon");
    Step();
    auto orphan = std::move(services.pendingAccount);
    engine::Destroy(&MainCode_Weapon::Instance()->gameObject());
    Step();
    ASSERT_EQ(MainCode_Weapon::Instance(), nullptr);
    orphan.onSuccess({{{"Stun Gun", 6, true}}, true});
    EXPECT_FALSE(Gun(W::stun_gun)->bUNLOCKED());
    EXPECT_EQ(Gun(W::stun_gun)->DATA().eLevel, LEVEL::level_4);
}

}  // namespace
