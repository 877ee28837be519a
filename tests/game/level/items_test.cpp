// What zombies wear: the chances of the level's items, the slots a kind has, the hat and shield taking hits
// before the body and falling off when used up, and a pooled zombie dressed afresh for each life.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/level/ItemsSystem.hpp"
#include "game/level/RemoveItem.hpp"
#include "game/level/TheSpriteManager.hpp"
#include "game/level/ZombiesTestSupport.hpp"

namespace {

using HAT = TheEnumManager::HAT_OF_ZOMBIE;
using SHIELD = TheEnumManager::SHIELD_OF_ZOMBIE;
using WEAPON = TheEnumManager::WEAPON_OF_ZOMBIE;
using POOL = TheEnumManager::POOLING_OBJECT;
using ZOMBIE = TheEnumManager::ZOMBIE;

// Adds nothing to ZombiesTest; it only gives these tests a suite name of their own. StartWith,
// Spawn, InUse and the stepping helpers come from the base, as does the `level` the last test
// rebuilds.
class Items : public zombies_testing::ZombiesTest {};

// The rows run on one zombie and each starts from what the row before left, so they can't be
// reordered. Damage passes through shield, hat and body: 6 on a shield of 5 leaves 1 for the hat
// (3 to 2), and the next 6 spends those 2 and takes 4 from the body (10 to 6).
TEST_F(Items, ShieldThenHatThenBodyTakeTheHits) {
    StartWith(ZOMBIE::zombie_1);
    Zombie* z = Spawn(ZOMBIE::zombie_1, {5, 0}, HAT::Hat_MuThep, SHIELD::shield_wood);
    ASSERT_NE(z, nullptr);
    ZombieHealth& h = *z->HEALTH;
    // The numbers of a zombie with 10 body HP, a hat of 3 and a shield of 5.
    h.iHP = 10;
    // Spawning already gave the items HP derived from the body's, so both are overwritten to get
    // round numbers.
    h.iItemHat_Hp = 3;
    h.iItemShield_Hp = 5;
    // The full total, 10 + 3 + 5, has to be changed along with its parts, because the HP fraction
    // is measured against it.
    h.iOriginalHp = 18;
    struct Hit {
        float damage;
        float shield, hat, body;
        bool shieldOn, hatOn, alive;
        int fallen;  // falling items so far
    } hits[] = {
        {6, 0, 2, 10, false, true, true, 1},  // the shield breaks; what is left of the hit dents the hat
        {6, 0, 0, 6, false, false, true, 2},  // the hat goes, the rest reaches the body
        {5.5f, 0, 0, 0.5f, false, false, true, 2},
        {0.5f, 0, 0, 0, false, false, false, 2},  // a hit equal to what is left kills
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.damage);
        h.ReduceHp(hit.damage);
        EXPECT_FLOAT_EQ(h.iItemShield_Hp, hit.shield);
        EXPECT_FLOAT_EQ(h.iItemHat_Hp, hit.hat);
        EXPECT_FLOAT_EQ(h.iHP, hit.body);
        // An item's state lives in two places, the enum in ITEM_SYSTEM and the slot object on the
        // body. Both must change in the same hit, or a lost shield would still be drawn or a drawn
        // one would be gone.
        EXPECT_EQ(z->ITEM_SYSTEM->eShield != SHIELD::NO_SHIELD, hit.shieldOn);
        EXPECT_EQ(z->sprItem_Shield->activeSelf(), hit.shieldOn);
        EXPECT_EQ(z->ITEM_SYSTEM->eHat != HAT::NO_HAT, hit.hatOn);
        EXPECT_EQ(z->sprItem_Hat->activeSelf(), hit.hatOn);
        EXPECT_EQ(z->ALIVE, hit.alive);
        // No step runs between the hits, so a dropped piece has no time to finish its fall and
        // return to the pool. That is why the count can be read as a running total and stays at 2
        // in the last rows.
        EXPECT_EQ(InUse(POOL::remove_item), hit.fallen);
    }
}

// The first 6 damage leaves 12 of 18 although the body still has all its 10 HP, so a fraction
// taken from the body alone would give 10/18 here. After the second hit only 6 body HP remain, and
// the result is 6/18.
TEST_F(Items, TheHpFractionCountsTheItems) {
    StartWith(ZOMBIE::zombie_1);
    Zombie* z = Spawn(ZOMBIE::zombie_1, {5, 0}, HAT::Hat_Ong, SHIELD::shield_steel);
    ZombieHealth& h = *z->HEALTH;
    h.iHP = 10;
    h.iItemHat_Hp = 3;
    h.iItemShield_Hp = 5;
    h.iOriginalHp = 18;
    h.ReduceHp(6);
    EXPECT_FLOAT_EQ(z->vHpScale.x, 12.0f / 18.0f);
    h.ReduceHp(6);
    EXPECT_FLOAT_EQ(z->vHpScale.x, 6.0f / 18.0f);
}

// The undressed zombie is the yardstick for the dressed one of the same kind, so the test holds
// whatever HP and damage the level gives that kind.
TEST_F(Items, ItemHpFollowsTheBodyHp) {
    StartWith(ZOMBIE::zombie_1);
    Zombie* plain = Spawn(ZOMBIE::zombie_1, {5, 0});
    Zombie* dressed = Spawn(ZOMBIE::zombie_1, {5, 1}, HAT::Hat_Viking, SHIELD::shield_steel, WEAPON::Weapon_Cole);
    const float hp = plain->HEALTH->iHP;
    ASSERT_GT(hp, 0);
    // Item HP is cut down to a whole number, not rounded: a body of 25 HP would give a hat of 7
    // (from 7.5) and a shield of 12 (from 12.5).
    EXPECT_FLOAT_EQ(dressed->HEALTH->iItemHat_Hp, static_cast<float>(static_cast<int>(hp * 0.3f)));
    EXPECT_FLOAT_EQ(dressed->HEALTH->iItemShield_Hp, static_cast<float>(static_cast<int>(hp * 0.5f)));
    EXPECT_FLOAT_EQ(dressed->HEALTH->fDamage, plain->HEALTH->fDamage * 1.5f);
    EXPECT_FLOAT_EQ(plain->HEALTH->iItemHat_Hp, 0);
    EXPECT_FLOAT_EQ(plain->HEALTH->iItemShield_Hp, 0);
}

TEST_F(Items, AKindWithoutASlotWearsNothingThere) {
    StartWith(ZOMBIE::dog);
    Zombie* dog = Spawn(ZOMBIE::dog, {5, 0}, HAT::Hat_Viking, SHIELD::shield_steel, WEAPON::weapon_GayGo);
    ASSERT_NE(dog, nullptr);
    // The rest of the test means something only for a kind that lacks the slot, so a dog template
    // that gains a shield slot stops it here.
    ASSERT_EQ(dog->sprItem_Shield, nullptr) << "the dog's template has no shield slot";
    EXPECT_EQ(dog->ITEM_SYSTEM->eShield, SHIELD::NO_SHIELD);
    EXPECT_EQ(dog->ITEM_SYSTEM->eHat, HAT::NO_HAT);
    EXPECT_EQ(dog->ITEM_SYSTEM->eWeapon, WEAPON::NO_WEAPON);
    EXPECT_FLOAT_EQ(dog->HEALTH->iItemShield_Hp, 0);
    EXPECT_FLOAT_EQ(dog->HEALTH->iItemHat_Hp, 0);
    // Refused items must not count in the total either, or an unhurt dog's HP bar would start
    // below full.
    EXPECT_FLOAT_EQ(dog->HEALTH->iOriginalHp, dog->HEALTH->iHP);
}

// RemoveHat must notice that the hat is already gone. A second drop would make the pool count 2,
// as would a piece falling for the shield that was never worn.
TEST_F(Items, RemovingAHatTwiceDropsOneFallingHat) {
    StartWith(ZOMBIE::zombie_2);
    Zombie* z = Spawn(ZOMBIE::zombie_2, {5, 0}, HAT::Hat_MuPhot);
    z->ITEM_SYSTEM->RemoveHat();
    z->ITEM_SYSTEM->RemoveHat();
    z->ITEM_SYSTEM->RemoveShield();  // none worn: nothing falls
    EXPECT_EQ(InUse(POOL::remove_item), 1);
    EXPECT_EQ(z->ITEM_SYSTEM->eHat, HAT::NO_HAT);
    EXPECT_FALSE(z->sprItem_Hat->activeSelf());
}

// With a renderer the slots show the pictures of the sprite tables, and the falling copy shows the lost one.
TEST_F(Items, SlotsShowTheTablePicturesAndAPooledZombieIsDressedAfresh) {
    // Has to exist before the zombies are dressed, since the slots get their pictures only when
    // there is a renderer.
    engine::Graphics graphics(std::make_unique<engine::NullRenderBackend>());
    StartWith(ZOMBIE::zombie_1);
    // Gives an empty name for a missing slot, renderer or sprite, so a picture that was not set
    // fails the search below instead of crashing the test.
    auto spriteOf = [](engine::GameObject* slot) -> std::string {
        auto* r = slot ? slot->GetComponent<engine::SpriteRenderer>() : nullptr;
        return r && r->sprite ? r->sprite->name : "";
    };
    Zombie* z = Spawn(ZOMBIE::zombie_1, {5, 0}, HAT::Hat_Viking, SHIELD::shield_wood, WEAPON::Weapon_ChuyThep);
    EXPECT_NE(spriteOf(z->sprItem_Hat).find("items/hats/Hat_Viking"), std::string::npos) << spriteOf(z->sprItem_Hat);
    EXPECT_NE(spriteOf(z->sprItem_Shield).find("items/shields/shield_wood"), std::string::npos);
    EXPECT_NE(spriteOf(z->sprItem_Weapon).find("items/weapons/Weapon_ChuyThep"), std::string::npos);

    z->ITEM_SYSTEM->RemoveHat();
    // `_effect` holds the piece dropped last, so it is read right after RemoveHat, before anything
    // else can fall.
    engine::GameObject* fallen = z->ITEM_SYSTEM->_effect.get();
    ASSERT_NE(fallen, nullptr);
    auto* item = fallen->GetComponent<RemoveItem>();
    ASSERT_TRUE(item && item->sprItems && item->sprItems->sprite);
    EXPECT_NE(item->sprItems->sprite->name.find("Hat_Viking"), std::string::npos);
    // It falls away and fades, then returns to its pool.
    const float y0 = fallen->transform().position().y;
    // At 0.6 s the piece is caught partway, lower and partly faded; 0.5 s later, 1.1 s after the
    // drop, it must be inactive again.
    StepSeconds(0.6f);
    EXPECT_LT(fallen->transform().position().y, y0);
    EXPECT_LT(item->sprItems->color.a, 1.0f);
    StepSeconds(0.5f);
    EXPECT_FALSE(fallen->activeSelf());

    // The same object's next life: no hat, then the viking helmet again.
    z->HEALTH->ReduceHp(1e9f);
    ASSERT_FALSE(z->ALIVE);
    Zombie* again = Spawn(ZOMBIE::zombie_1, {5, 0});
    // All that follows is about leftovers from an earlier life, so it needs the very same object
    // back from the pool, not another zombie of the kind.
    ASSERT_EQ(again, z);
    EXPECT_FALSE(z->sprItem_Hat->activeSelf());
    EXPECT_FALSE(z->sprItem_Shield->activeSelf());
    z->HEALTH->ReduceHp(1e9f);
    Spawn(ZOMBIE::zombie_1, {5, 0}, HAT::Hat_Viking);
    // The bare life in between had switched the slot off, so dressing must switch it on again as
    // well as set the picture.
    EXPECT_TRUE(z->sprItem_Hat->activeSelf());
    EXPECT_NE(spriteOf(z->sprItem_Hat).find("Hat_Viking"), std::string::npos);
}

// Checks two links in turn: each enum value from 1 up has an entry in its table, and each entry
// names a picture that exists on disk. A new item kind without a table row fails with its number.
TEST_F(Items, EveryItemKindHasAPictureInTheTables) {
    const auto tables = TheSpriteManager::ItemsForZombie::Authored();
    for (int i = 1; i < TheEnumManager::Count<HAT>(); ++i)
        EXPECT_NE(tables.GetHat(static_cast<HAT>(i)), nullptr) << i;
    for (int i = 1; i < TheEnumManager::Count<WEAPON>(); ++i)
        EXPECT_NE(tables.GetWeapon(static_cast<WEAPON>(i)), nullptr) << i;
    for (int i = 1; i < TheEnumManager::Count<SHIELD>(); ++i)
        EXPECT_NE(tables.GetShield(static_cast<SHIELD>(i)), nullptr) << i;
    EXPECT_EQ(tables.GetHat(HAT::NO_HAT), nullptr);
    const std::string root = LASTLINE_TEST_ASSETS;
    // The tables store paths without an extension, so ".svg" is added here.
    for (const auto& e : tables.LIST_HAT_FOR_ZOMBIE)
        EXPECT_TRUE(std::ifstream(root + "/" + e.sprSprite + ".svg").good()) << e.sprSprite;
    for (const auto& e : tables.LIST_WEAPON_FOR_ZOMBIE)
        EXPECT_TRUE(std::ifstream(root + "/" + e.sprSprite + ".svg").good()) << e.sprSprite;
    for (const auto& e : tables.LIST_SHIELD_FOR_ZOMBIE)
        EXPECT_TRUE(std::ifstream(root + "/" + e.sprSprite + ".svg").good()) << e.sprSprite;
    for (const auto& e : TheSpriteManager::AuthoredSupports())
        EXPECT_TRUE(std::ifstream(root + "/" + e.spriSprite + ".svg").good()) << e.spriSprite;
}

// The wave routine dresses each spawn by the level's chances.
TEST_F(Items, TheLevelsChancesDecideWhoWearsWhat) {
    // The bounds are shares of the zombies seen. Chances of 0 and 1 allow no deviation, while the
    // mixed row leaves room for luck: of 60 zombies, 18 to 42 may wear a hat and 6 to 25 a shield.
    struct Case {
        float hat, shield;
        double hatLo, hatHi, shieldLo, shieldHi;
    } cases[] = {
        {0, 1, 0, 0, 1, 1},
        {1, 0, 1, 1, 0, 0},
        {0.5f, 0.25f, 0.3, 0.7, 0.1, 0.42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hat);
        level = OneKind(2);
        level.LIST_ZOMBIE_IN_LEVEL[0].eHat = HAT::Hat_Ong;
        level.LIST_ZOMBIE_IN_LEVEL[0].fPercent_HasHat = c.hat;
        level.LIST_ZOMBIE_IN_LEVEL[0].eShield = SHIELD::shield_steel;
        level.LIST_ZOMBIE_IN_LEVEL[0].fPercent_HasShield = c.shield;
        StartScene(&level);
        StrikeStartTarget();
        int hats = 0, shields = 0, seen = 0;
        // Both waves (60 zombies), each zombie counted as it is spawned.
        for (int wave = 0; wave < 2; ++wave) {
            // Adds up to 4.7 s, by which time the wave's zombies must be out, because they are
            // counted straight afterwards.
            StepSeconds(2.0f + 20 * 0.1f + 2 * 0.1f + 0.5f);
            for (Zombie* z : Alive()) {
                ++seen;
                hats += z->ITEM_SYSTEM->eHat == HAT::Hat_Ong;
                shields += z->ITEM_SYSTEM->eShield == SHIELD::shield_steel;
                // Hat HP and hat must agree on each zombie: HP without a hat would soak up damage
                // unseen, and a hat without HP would protect nothing.
                EXPECT_EQ(z->HEALTH->iItemHat_Hp > 0, z->ITEM_SYSTEM->eHat != HAT::NO_HAT);
            }
            // Clears the field after counting, so the next round doesn't count the same zombies
            // again.
            KillAll();
        }
        // With nobody seen, all four bounds below would read 0 against 0 and pass, so a minimum
        // crowd is required first.
        ASSERT_GE(seen, 40);
        EXPECT_GE(hats, c.hatLo * seen);
        EXPECT_LE(hats, c.hatHi * seen);
        EXPECT_GE(shields, c.shieldLo * seen);
        EXPECT_LE(shields, c.shieldHi * seen);
    }
}

}  // namespace
