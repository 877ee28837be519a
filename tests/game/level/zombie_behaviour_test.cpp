// One zombie at a time: items absorbing hits, burn, freeze, poison, knock-back, hit radii, special zombies,
// attacks on the defense line, death and the pool.
#include "LevelTestSupport.hpp"

#include <utility>

#include "game/level/ItemsSystem.hpp"
#include "game/level/NormalZombie.hpp"
#include "game/level/OverlayScale.hpp"
#include "game/level/TextValue.hpp"

namespace {

using level_testing::LevelTest;
using Z = TheEnumManager::ZOMBIE;
using STATUS = TheEnumManager::ZOMBIE_STATUS;

// Starts each test with a one-wave level already running, so a test only needs to spawn a zombie,
// strike it through the event bus or directly through its HEALTH, step time and read the result.
class ZombieBehaviour : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        cfg = OneKind(1);
        StartScene(&cfg);
        // Set before any Spawn, because a zombie's HP is worked out for the wave when its
        // ZombieHealth is built.
        TheLevel::Instance()->iCurrentWave = 0;  // as during the first wave
        // Deaths here must not run the wave routine (it would win this one-wave level and freeze time).
        TheZombieManager::Instance()->iTotalZombieInWave = 1 << 20;
        // The event is static and outlives the fixture, which gtest builds anew for each test.
        // TearDown must therefore unsubscribe, or the next strike would call into a destroyed
        // object.
        TheEventManager::OnZombieAttack.Subscribe(this, &ZombieBehaviour::OnAttack);
    }
    void TearDown() override {
        TheEventManager::OnZombieAttack.Unsubscribe(this, &ZombieBehaviour::OnAttack);
        LevelTest::TearDown();
    }
    void OnAttack(float damage) { attacks.push_back(damage); }

    // A zombie of `kind` from its pool, started at `at` with the given items, as the wave routine does.
    Zombie* Spawn(Z kind = Z::zombie_1, engine::Vector2 at = {5, 0}, bool special = false,
                  TheEnumManager::HAT_OF_ZOMBIE hat = TheEnumManager::HAT_OF_ZOMBIE::NO_HAT,
                  TheEnumManager::SHIELD_OF_ZOMBIE shield = TheEnumManager::SHIELD_OF_ZOMBIE::NO_SHIELD,
                  TheEnumManager::WEAPON_OF_ZOMBIE weapon = TheEnumManager::WEAPON_OF_ZOMBIE::NO_WEAPON) {
        TheZombieManager& zm = *TheZombieManager::Instance();
        // A null result means that no dead zombie of this kind is left to take, so the pool is
        // filled for this one kind and asked again. Tests that kill their zombie before the next
        // Spawn get the same object back.
        if (!zm.GetZombieInPool(kind)) {
            std::vector<ZombieData*> one{zm.GetZombie(kind)};
            zm.InitPool(one);
        }
        Zombie* z = zm.GetZombieInPool(kind);
        z->Init(at, special);
        z->ITEM_SYSTEM->SetItem(hat);
        z->ITEM_SYSTEM->SetItem(weapon);
        z->ITEM_SYSTEM->SetItem(shield);
        // Built after the items are set, since hat and shield HP and the weapon's damage bonus are
        // counted into it here. Built earlier, it would hold the values of a bare zombie, or of
        // the object's previous life.
        z->HEALTH = std::make_unique<ZombieHealth>(z);
        z->gameObject().SetActive(true);
        return z;
    }
    // Strikes by posting the event a landed bullet posts, so range checks, knock-back and burning
    // take part; ReduceHp skips all of these. The default offset puts the strike on the zombie's
    // centre. Other zombies within `range` can be hit too.
    void Hit(Zombie* z, int damage, TheEnumManager::WEAPON weapon = TheEnumManager::WEAPON::m16, float range = 0.2f,
             engine::Vector2 offset = {}) {
        TheEventManager::PostEvent_OnBulletCompleted(weapon, z->CenterPosition() + offset, range, damage);
    }

    // A member rather than a local of SetUp, because StartScene is given its address and the level
    // runs on after SetUp returns.
    LevelData cfg;
    // The damage of each strike on the defense line, in the order they were posted.
    std::vector<float> attacks;
};

TEST_F(ZombieBehaviour, ShieldThenHatThenBody) {
    // Level 1 on easy, first wave, base 12: 8 + 12 = 20 body HP; a hat adds 6, a shield 10.
    ZombieData& data = *TheZombieManager::Instance()->GetZombie(Z::zombie_1);
    // `data` is the shared record of the kind, not a copy, so the old base is kept here to be put
    // back.
    const int base = std::exchange(data.iHpBase, 12);
    // Puts the base back from a destructor, because a failing ASSERT returns from the test at once
    // and would skip a plain assignment at the end.
    struct Restore {
        ZombieData& d;
        int v;
        ~Restore() { d.iHpBase = v; }
    } restore{data, base};
    Zombie* z = Spawn(Z::zombie_1, {5, 0}, false, TheEnumManager::HAT_OF_ZOMBIE::Hat_Ong,
                      TheEnumManager::SHIELD_OF_ZOMBIE::shield_wood);
    ZombieHealth& h = *z->HEALTH;
    ASSERT_EQ(h.iHP, 20);
    ASSERT_EQ(h.iItemHat_Hp, 6);
    ASSERT_EQ(h.iItemShield_Hp, 10);
    ASSERT_EQ(h.iOriginalHp, 36);
    // One hit and the state expected after it; the rows build on each other, so their order
    // matters. This local type also hides the fixture's Step() for the rest of this test.
    struct Step {
        float hit;
        float shield, hat, body;
        bool hatOn, shieldOn;
    } steps[] = {
        {8, 2, 6, 20, true, true},    // the shield takes it all
        {5, 0, 3, 20, true, false},   // the shield breaks, the rest goes to the hat
        {3, 0, 0, 20, false, false},  // exactly the hat's HP takes it off
        {19, 0, 0, 1, false, false},
    };
    for (const Step& s : steps) {
        h.ReduceHp(s.hit);
        EXPECT_EQ(h.iItemShield_Hp, s.shield);
        EXPECT_EQ(h.iItemHat_Hp, s.hat);
        EXPECT_EQ(h.iHP, s.body);
        EXPECT_EQ(z->ITEM_SYSTEM->eHat != TheEnumManager::HAT_OF_ZOMBIE::NO_HAT, s.hatOn);
        EXPECT_EQ(z->sprItem_Hat->activeSelf(), s.hatOn);
        EXPECT_EQ(z->sprItem_Shield->activeSelf(), s.shieldOn);
        // The bar shows everything left over everything at the start: after the first hit (2 + 6 +
        // 20) / 36, after the second (0 + 3 + 20) / 36.
        EXPECT_FLOAT_EQ(z->_tranOfHpBar->localScale().x, (s.shield + s.hat + s.body) / 36.0f);
        EXPECT_TRUE(z->ALIVE);
    }
    // Struck in one instant, the four hits add into one number: 8 + 5 + 3 + 19.
    ASSERT_TRUE(h._textBlood);
    EXPECT_EQ(h._textBlood->GetComponent<TextValue>()->text, "-35");
    h.ReduceHp(1);  // exactly the body's HP kills
    EXPECT_FALSE(z->ALIVE);
    EXPECT_FALSE(z->gameObject().activeSelf());
    // An ordinary zombie goes back to the pool's parking place within the killing call itself,
    // with no frame stepped.
    EXPECT_EQ(z->transform().position(), (engine::Vector3{100, 100, 0}));
}

TEST_F(ZombieBehaviour, AWeaponRaisesTheStrikeAndAKindWithoutSlotsWearsNothing) {
    Zombie* armed = Spawn(Z::zombie_1, {5, 0}, false, {}, {}, TheEnumManager::WEAPON_OF_ZOMBIE::Weapon_Cole);
    EXPECT_FLOAT_EQ(armed->HEALTH->fDamage, armed->DATA->fDamage * 1.5f);
    Zombie* dog = Spawn(Z::dog, {5, 1}, false, TheEnumManager::HAT_OF_ZOMBIE::Hat_Viking,
                        TheEnumManager::SHIELD_OF_ZOMBIE::shield_steel);
    EXPECT_EQ(dog->ITEM_SYSTEM->eHat, TheEnumManager::HAT_OF_ZOMBIE::NO_HAT);
    EXPECT_EQ(dog->ITEM_SYSTEM->eShield, TheEnumManager::SHIELD_OF_ZOMBIE::NO_SHIELD);
    // Equal totals show that the refused hat and shield added no hidden HP either.
    EXPECT_EQ(dog->HEALTH->iOriginalHp, dog->HEALTH->iHP);
}

TEST_F(ZombieBehaviour, ARecycledZombieStartsClean) {
    Zombie* z = Spawn(Z::zombie_1, {5, 0}, false, TheEnumManager::HAT_OF_ZOMBIE::Hat_Ong);
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::freeze, {5, 0});
    Hit(z, 100, TheEnumManager::WEAPON::firegun);
    // Killed while frozen, burning and wearing a hat, so that each of these is still in force when
    // the object returns to the pool.
    z->HEALTH->ReduceHp(1e6f);
    ASSERT_FALSE(z->ALIVE);
    Zombie* again = Spawn(Z::zombie_1, {6, 1});
    ASSERT_EQ(again, z) << "the first dead zombie of the pool is taken again";
    EXPECT_EQ(z->ITEM_SYSTEM->eHat, TheEnumManager::HAT_OF_ZOMBIE::NO_HAT);
    EXPECT_FALSE(z->sprItem_Hat->activeSelf());
    EXPECT_GT(z->fSpeedMove, 0.0f);
    EXPECT_FALSE(z->IsFreezing);
    EXPECT_FALSE(z->_hitFire);
    EXPECT_FLOAT_EQ(z->AnimatorSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(z->_tranOfHpBar->localScale().x, 1.0f);
}

TEST_F(ZombieBehaviour, BurnTicksFifteenTimesAndDoesNotStack) {
    // Must come before Spawn, which fixes the HP for the current level.
    record.iCurrentLevel = 20;  // 168 + 12 = 180 HP: the burn cannot kill
    Zombie* z = Spawn();
    const float hp = z->HEALTH->iHP;
    Hit(z, 100, TheEnumManager::WEAPON::firegun);
    EXPECT_EQ(z->HEALTH->iHP, hp - 6) << "the first tick at once, 100 / 15 = 6";
    EXPECT_TRUE(z->_hitFire);
    ASSERT_TRUE(z->_fire);
    EXPECT_EQ(z->_fire->transform().parent(), z->_tranOfCenter);
    StepSeconds(1.0f);
    Hit(z, 100, TheEnumManager::WEAPON::firegun);  // a second flame changes nothing
    StepSeconds(3.0f);
    // Fifteen ticks of 6 make 90; the division drops the remainder, so the full 100 is never
    // dealt. A stacked second flame would have taken more.
    EXPECT_EQ(z->HEALTH->iHP, hp - 90);
    EXPECT_FALSE(z->_hitFire);
    EXPECT_FALSE(z->_fire);
    StepSeconds(1.0f);
    EXPECT_EQ(z->HEALTH->iHP, hp - 90);
}

TEST_F(ZombieBehaviour, FreezeStopsWalkingAnimationAndAttacksThenRestores) {
    Zombie* z = Spawn(Z::zombie_1, {5, 0}, true);  // special: animates at 1.5 before the freeze
    // Kept to compare after the thaw, since freezing overwrites fSpeedMove with 0.
    const float speed = z->fSpeedMove;
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::freeze, {5.5f, 0.5f});
    EXPECT_TRUE(z->IsFreezing);
    EXPECT_EQ(z->fSpeedMove, 0);
    EXPECT_EQ(z->AnimatorSpeed(), 0);
    ASSERT_TRUE(z->_effectFreeze);
    // A special zombie's ice is 1.3 times an ordinary one's (fitted to the body without squashing it).
    EXPECT_FLOAT_EQ(z->_effectFreeze->transform().lossyScale().x, overlay_scale::Fit(z->vScaleOfFree).x * 1.3f);
    EXPECT_EQ(z->_effectFreeze->transform().parent(), z->_tranOfFreeze);
    const engine::Vector3 at = z->transform().position();
    StepSeconds(2.0f);
    EXPECT_EQ(z->transform().position(), at);
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::freeze, {5, 0});  // ignored
    // 4.1 s after the first freeze the ice must be gone, so the one posted at 2 s has not
    // prolonged it.
    StepSeconds(2.1f);
    EXPECT_FALSE(z->IsFreezing);
    EXPECT_EQ(z->fSpeedMove, speed);
    // The walking speed returns to its earlier value, while the animator runs at 1.0 and not at
    // the 1.5 from before the freeze.
    EXPECT_EQ(z->AnimatorSpeed(), 1.0f);
    EXPECT_FALSE(z->_effectFreeze);
    StepSeconds(0.5f);
    EXPECT_LT(z->transform().position().x, at.x);
}

TEST_F(ZombieBehaviour, PoisonTicksCountAndStack) {
    record.iCurrentLevel = 20;
    struct Case {
        // Ticks are the time rounded up: 5.0 gives 5 and 5.5 gives 6.
        float time;
        int ticks;
    } cases[] = {{5.0f, 5}, {5.5f, 6}};
    for (const Case& c : cases) {
        supports[2] = {2.0f, 5, c.time};
        Zombie* z = Spawn();
        const float hp = z->HEALTH->iHP;
        // One percent of the starting HP plus the flat 5 from supports[2]. With 180 HP that is
        // 6.8, so even six ticks (40.8) leave the zombie alive.
        const float tick = z->HEALTH->iOriginalHp * 0.01f + 5;
        TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::poison, {5, 0});
        StepSeconds(0.75f);
        EXPECT_EQ(z->HEALTH->iHP, hp);
        StepSeconds(0.1f);
        EXPECT_FLOAT_EQ(z->HEALTH->iHP, hp - tick);
        // Waits one tick longer than needed: with 5 ticks, 5.1 s have passed in all, enough for a
        // sixth to show if the count were wrong.
        StepSeconds(0.85f * static_cast<float>(c.ticks));
        EXPECT_FLOAT_EQ(z->HEALTH->iHP, hp - tick * c.ticks);
        z->HEALTH->ReduceHp(1e6f);
    }
    Zombie* z = Spawn();
    const float hp = z->HEALTH->iHP;
    supports[2] = {2.0f, 5, 1.0f};
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::poison, {5, 0});
    // Each dose lasts for a single tick, so two ticks' worth of loss proves that doses add up,
    // unlike flames and ice.
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::poison, {5, 0});
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(z->HEALTH->iHP, hp - 2 * (z->HEALTH->iOriginalHp * 0.01f + 5));
}

TEST_F(ZombieBehaviour, KnockBackOnlyWhileWalking) {
    record.iCurrentLevel = 20;
    Zombie* z = Spawn(Z::zombie_1, {5, 0});
    // Replaces the random walking speed, so the push is known: 3 * 1.0 * 0.1 s = 0.3, well over
    // the 0.15 asked for below.
    z->fSpeedMove = 1.0f;
    Step();
    const float x0 = z->transform().position().x;
    Hit(z, 1);
    EXPECT_TRUE(z->bMoveBack);
    StepSeconds(0.12f);
    EXPECT_FALSE(z->bMoveBack);
    EXPECT_GT(z->transform().position().x, x0 + 0.15f) << "pushed back at three times its speed for 0.1 s";
    z->SetStatus(STATUS::attack);
    Hit(z, 1);
    EXPECT_FALSE(z->bMoveBack);
}

TEST_F(ZombieBehaviour, HitRadiusAndTheBoss) {
    Zombie* walker = Spawn(Z::zombie_1, {5, -3});
    const float hp = walker->HEALTH->iHP;
    // No frame is stepped between these strikes, so the walker stays put and the offset is the
    // exact distance from its centre.
    Hit(walker, 1, TheEnumManager::WEAPON::m16, 1.0f, {1.4f, 0});
    EXPECT_EQ(walker->HEALTH->iHP, hp);
    Hit(walker, 1, TheEnumManager::WEAPON::m16, 1.0f, {1.0f, 0});
    EXPECT_EQ(walker->HEALTH->iHP, hp - 1) << "exactly on the radius hits";

    // Made straight from its template, because Spawn only serves kinds that have a pool. Init is
    // asked for a special zombie on purpose, to see the boss refuse it.
    engine::GameObject* obj = engine::Instantiate(*engine::World::FindPrefab("Zombie_boss_frog"), {6, 1, 0});
    Zombie* boss = obj->GetComponent<Zombie>();
    boss->Init({6, 1}, true);
    boss->HEALTH = std::make_unique<ZombieHealth>(boss);
    EXPECT_EQ(boss->transform().localScale().x, 1.0f) << "a boss is never special";
    const float full = static_cast<float>(boss->DATA->iHpBase);  // easy: the base
    EXPECT_EQ(boss->HEALTH->iHP, full);
    // The same range and offset that missed the walker: a boss is hit from farther away.
    Hit(boss, 10, TheEnumManager::WEAPON::m16, 1.0f, {1.4f, 0});
    EXPECT_EQ(boss->HEALTH->iHP, full - 10);
    EXPECT_FLOAT_EQ(Controller().m_BossHpBar.fill, (full - 10) / full);
}

TEST_F(ZombieBehaviour, SpecialWalkerIsFastAndLarge) {
    record.CURRENT_DIFFICUFT = TheEnumManager::DIFFICUFT::normal;
    ZombieData& data = *TheZombieManager::Instance()->GetZombie(Z::zombie_1);
    Zombie* z = Spawn(Z::zombie_1, {5, 0}, true);
    EXPECT_FLOAT_EQ(z->fSpeedMove, data.fSpeed * 1.05f * 4.0f);
    EXPECT_EQ(z->transform().localScale(), (engine::Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_FLOAT_EQ(z->AnimatorSpeed(), 1.5f);
    // An ordinary zombie's speed factor is random, so many are sampled. Dividing by the same 1.05
    // leaves the bare factor, and the 1e-5 allows for float rounding.
    for (int i = 0; i < 50; ++i) {
        Zombie* plain = Spawn(Z::zombie_1, {5, 0});
        const float factor = plain->fSpeedMove / (data.fSpeed * 1.05f);
        EXPECT_GE(factor, 0.5f - 1e-5f);
        EXPECT_LE(factor, 1.5f + 1e-5f);
        // Frees the object for the next round, so the pool need not grow by fifty.
        plain->HEALTH->ReduceHp(1e6f);
    }
}

TEST_F(ZombieBehaviour, AttacksOnTheirTimerOnlyWhilePlayingAndNotFrozen) {
    Zombie* z = Spawn(Z::zombie_1, {-2.0f, 0});
    z->SetStatus(STATUS::attack);
    const float every = z->DATA->fReloadAttackTime;
    StepSeconds(every - 0.05f);
    EXPECT_TRUE(attacks.empty());
    StepSeconds(0.1f);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_FLOAT_EQ(attacks[0], z->HEALTH->fDamage);
    Controller().SetGameStartus(MainCode_Gameplay::GAME_STATUS::pause);
    StepSeconds(every * 2);
    EXPECT_EQ(attacks.size(), 1u) << "the timer runs on, the strikes deal nothing";
    EXPECT_TRUE(z->IsInvoking(&Zombie::Attack));
    // Play resumes before the freeze, so that only the ice can be holding the strikes back.
    Controller().SetGameStartus(MainCode_Gameplay::GAME_STATUS::resume);
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::freeze, {-2.0f, 0});
    StepSeconds(every * 2);
    EXPECT_EQ(attacks.size(), 1u);
    z->HEALTH->ReduceHp(1e6f);
    // Death must stop the repeating call, or the pooled object would go on striking.
    EXPECT_FALSE(z->IsInvoking(&Zombie::Attack));
}

TEST_F(ZombieBehaviour, WalkersKeepTheirRowAndDepthFollowsHeight) {
    Zombie* z = Spawn(Z::zombie_1, {5, -2.5f});
    StepSeconds(1.0f);
    const engine::Vector3 p = z->transform().position();
    EXPECT_LT(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, -2.5f);
    EXPECT_FLOAT_EQ(p.z, -2.5f);
    // The cast is unchecked and relies on zombie_1 being a NormalZombie.
    EXPECT_EQ(static_cast<NormalZombie*>(z)->playingState(), "move");
    EXPECT_TRUE(z->CheckZombieOnGameplay());
}

TEST_F(ZombieBehaviour, GrenadeHitsEveryZombieInItsRange) {
    Zombie* near = Spawn(Z::zombie_1, {3, 0});
    Zombie* far = Spawn(Z::zombie_1, {3, 3});
    // The blast lands 0.5 from the first zombie's position and 2.5 from the second's.
    TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::grenade, {3, 0.5f});
    EXPECT_FALSE(near->ALIVE);
    EXPECT_TRUE(far->ALIVE);
}

}  // namespace
