// The five gun behaviours: what they fire and report, their ammunition rules, the free shot, the rocket.
#include "engine/platform/Random.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/arsenal/ArsenalWorld.hpp"
#include "game/arsenal/Bullet.hpp"
#include "game/arsenal/BulletBazoka.hpp"
#include "game/arsenal/ElectricLine.hpp"
#include "game/arsenal/Gun_Bazoka.hpp"
#include "game/arsenal/SmockOfBazoka.hpp"
#include "game/data/UpgradeData.hpp"
#include "game/level/TheZombieManager.hpp"

namespace arsenal_test {
namespace {

using PO = TheEnumManager::POOLING_OBJECT;

class GunVariantTest : public ArsenalWorld {
protected:
    // Fires once at `aim` and lets the projectile arrive.
    void FireOnce(Vector2 aim, int settleFrames = 120) {
        // The trigger is down for exactly one frame. A gun that repeats while held would otherwise
        // keep firing during the settling frames, and the tests that expect one shot or one hit
        // would count several.
        Press(aim);
        Step();
        Release();
        Step(settleFrames);
    }
};

TEST_F(GunVariantTest, EachVariantReportsItsKindWhereTheShotLands) {
    struct Case {
        W gun;
        W reported;
    };
    // The second column is the kind the hit must carry, which need not be the gun held:
    // shotgun2barrel reports plain shotgun, while the other five report themselves.
    const Case cases[] = {{W::ak47, W::ak47},       {W::m134, W::m134},         {W::shotgun2barrel, W::shotgun},
                          {W::firegun, W::firegun}, {W::stun_gun, W::stun_gun}, {W::bazoka, W::bazoka}};
    std::vector<W> all;
    for (const Case& c : cases)
        all.push_back(c.gun);
    BuildScene(all);
    const Vector2 aim{4, 1};
    for (const Case& c : cases) {
        // The spy gathers hits across the whole loop, so it is emptied before each gun; otherwise
        // the count of one would hold only for the first.
        spy.hits.clear();
        Hold(c.gun);
        FireOnce(aim);
        // This must stop the test rather than just record a failure, because front() on an empty
        // list is undefined.
        ASSERT_EQ(spy.hits.size(), 1u) << TheEnumManager::ToName(c.gun);
        const Hit& h = spy.hits.front();
        EXPECT_EQ(h.weapon, c.reported);
        // Damage is looked up at the level stored in the gun's own data, so the test keeps holding
        // if the catalogue's figures change.
        EXPECT_EQ(h.damage, Gun(c.gun)->GetDamage(Gun(c.gun)->m_data->eLevel));
        EXPECT_FLOAT_EQ(h.range, Gun(c.gun)->fRangeOfBullet);
        // Every shot but the rocket's spreads over a disc of 1.3 around the aim; the rocket lands on it.
        const float off = Vector2::Distance(h.pos, aim);
        if (c.gun == W::bazoka)
            EXPECT_LT(off, 1e-4f);
        else
            EXPECT_LE(off, 1.3f + 1e-4f);
        // Let any reload end before the next gun.
        Step(150);
    }
}

TEST_F(GunVariantTest, TheLastReserveBulletSwitchesGunsAtOnceExceptTheShotgun) {
    struct Case {
        W gun;
        bool switchesAtOnce;
    };
    const Case cases[] = {
        {W::ak47, true}, {W::shotgun, false}, {W::firegun, true}, {W::stun_gun, true}, {W::bazoka, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(TheEnumManager::ToName(c.gun));
        // Each case needs an untouched world, so the fixture is torn down and set up again by
        // hand. The calls stay paired: the framework's SetUp precedes the first TearDown here, and
        // its final TearDown closes the last SetUp.
        TearDown();
        SetUp();
        // The magazine is filled from the reserve, so a reserve of 1 also leaves a single bullet
        // to fire. It is set before the gun is taken in hand, and that one shot then empties both.
        Gun(c.gun)->m_data->iCurrentAmmo = 1;
        // The colt_python is equipped as well so that there is another gun to switch to.
        BuildScene({W::colt_python, c.gun});
        Hold(c.gun);
        // Ten frames are far fewer than the two seconds of a reload, so a switch seen after them
        // came from the shot itself and not from a later attempt to fire.
        FireOnce({4, 0}, 10);
        EXPECT_EQ(Gun(c.gun)->m_data->iCurrentAmmo, 0);
        if (c.switchesAtOnce) {
            EXPECT_EQ(spy.noBullet, 1);
            EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(W::colt_python));
        } else {
            EXPECT_EQ(spy.noBullet, 0);
            EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(c.gun));
            Step(150);  // past the reload of its emptied magazine
            // The shotgun notices its empty reserve only when the trigger is pulled again, so the
            // event and the switch arrive with this second press.
            FireOnce({4, 0}, 10);
            EXPECT_EQ(spy.noBullet, 1);
            EXPECT_EQ(arsenal.soldier->WEAPON_MANAGER.CURRENT_GUN_DATA, Gun(W::colt_python));
        }
    }
}

// Infinite guns never pay from the reserve; the default gun never does either and never runs dry (a new
// player's pistol comes with no reserve at all); the shotgun variant also spares a default shotgun.
TEST_F(GunVariantTest, DefaultAndInfiniteGunsPayFromTheMagazineOnly) {
    struct Case {
        W gun;
        bool infinite;
        bool isDefault;
        int reserve;
        int reserveAfter;
    };
    // Each row changes the flags or the reserve and names what must remain after one shot: a plain
    // ak47 goes from 50 to 49, an infinite one stays at 50. The rows with a reserve of 0 must
    // still fire, which separates these guns from an ordinary gun that has run out. The two
    // shotgun rows differ only in the default flag, 10 staying 10 or becoming 9.
    const Case cases[] = {
        {W::ak47, false, false, 50, 49},   {W::ak47, true, false, 50, 50},    {W::ak47, true, false, 0, 0},
        {W::shotgun, false, true, 10, 10}, {W::shotgun, false, false, 10, 9}, {W::firegun, true, false, 5, 5},
        {W::stun_gun, true, false, 5, 5},  {W::bazoka, true, false, 5, 5},    {W::colt_python, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TheEnumManager::ToName(c.gun)) + (c.infinite ? " infinite" : "") +
                     (c.isDefault ? " default" : ""));
        TearDown();
        SetUp();
        WeData& d = *Gun(c.gun)->m_data;
        d.bIsInfiniteAmmo = c.infinite;
        d.bIsDefaultGun = c.isDefault;
        d.iCurrentAmmo = c.reserve;
        BuildScene({c.gun});
        HandOfWeapon* gun = Hold(c.gun);
        const int magazine = gun->iAmmoInMagazine;
        // The magazine starts full even where the reserve is 0. The rows that do pay need a
        // reserve of at least one magazine, or the load would be cut short and this would fail.
        EXPECT_EQ(magazine, Gun(c.gun)->iAmmoInMagazine);
        FireOnce({4, 0}, 10);
        EXPECT_EQ(spy.shots.size(), 1u);
        EXPECT_EQ(d.iCurrentAmmo, c.reserveAfter);
        // The magazine loses a bullet in every row, including those that spare the reserve.
        EXPECT_EQ(gun->iAmmoInMagazine, magazine - 1);
        EXPECT_EQ(spy.noBullet, 0);
    }
}

TEST_F(GunVariantTest, TheFreeShotUpgradeWaivesAboutAQuarterOfTheShots) {
    GunData* g = Gun(W::m134);
    // Magazine and reserve are both far larger than the shots to come, so no reload or gun switch
    // interrupts the count.
    g->iAmmoInMagazine = 100000;
    g->fTimeloadOrBullet = 0.0f;  // a shot every other frame
    g->m_data->iCurrentAmmo = 100000;
    BuildScene({W::m134});
    // Whatever its name suggests, this is the upgrade the test expects to make shots free. It is
    // switched on here and off again below so that both behaviours are measured on the same gun.
    SetInForce(TheEnumManager::KIND_OF_UPGRADE::bigbom_damage25, true);
    HandOfWeapon* gun = Hold(W::m134);
    Press({4, 0});
    Step(4000);
    // The spy counts free and paid shots alike, while the reserve drops only for paid ones. With
    // 2000 shots and 1500 bullets gone, the free share is 1 - 1500 / 2000 = 0.25.
    const int shots = static_cast<int>(spy.shots.size());
    const int paid = 100000 - g->m_data->iCurrentAmmo;
    // Enough shots are required before the share is judged: a small sample would stray too far,
    // and zero shots would mean a division by zero.
    ASSERT_GT(shots, 1500);
    EXPECT_EQ(100000 - gun->iAmmoInMagazine, paid);  // a free shot spares the magazine too
    // For 2000 draws at 0.25 the standard deviation is about 0.0097, so the tolerance below is
    // roughly four deviations wide.
    const double freeShare = 1.0 - static_cast<double>(paid) / shots;
    // 25 of 100 draws; with about 2000 shots the share stays well within ±0.04.
    EXPECT_NEAR(freeShare, 0.25, 0.04);

    // The trigger is still held, so firing goes on without the upgrade. Both counters are compared
    // from this point, and now each shot must cost exactly one bullet.
    SetInForce(TheEnumManager::KIND_OF_UPGRADE::bigbom_damage25, false);
    const int before = g->m_data->iCurrentAmmo;
    const size_t shotsBefore = spy.shots.size();
    Step(200);
    EXPECT_EQ(before - g->m_data->iCurrentAmmo, static_cast<int>(spy.shots.size() - shotsBefore));
}

TEST_F(GunVariantTest, TheStunGunHitsInTheFrameOfTheTriggerAndAlternatesItsBolt) {
    BuildScene({W::stun_gun});
    Gun(W::stun_gun)->fTimeloadOrBullet = 0.05f;
    Hold(W::stun_gun);
    Press({5, -1});
    // The next Step advances the counter by one, so this is the number of the frame in which the
    // trigger is first seen. A hit recorded in any later frame would mean that the shot had
    // travelled.
    const uint64_t frame = engine::Time::frameCount() + 1;
    Step();
    ASSERT_EQ(spy.hits.size(), 1u);
    EXPECT_EQ(spy.hits[0].frame, frame);
    EXPECT_LE(Vector2::Distance(spy.hits[0].pos, {5, -1}), 1.3f + 1e-4f);
    engine::GameObject* boltObj = engine::FindObject("ElectricLine");
    ASSERT_NE(boltObj, nullptr);
    ElectricLine* bolt = boltObj->GetComponent<ElectricLine>();
    EXPECT_TRUE(bolt->line_renderer->enabled());
    // The count is asserted first because the next line reads points[1], the far end of the bolt.
    // That end must meet the reported hit, which is spread around the aim, and not the aim itself.
    ASSERT_EQ(bolt->line_renderer->positionCount(), 2);
    EXPECT_NEAR(bolt->line_renderer->points[1].x, spy.hits[0].pos.x, 1e-4f);
    EXPECT_EQ(bolt->iIndexOfMaterial, 2);
    Step(4);  // 0.05 s later the bolt is gone
    EXPECT_FALSE(bolt->line_renderer->enabled());
    // No new press is needed: the trigger has been down since the first shot, so the gun fires
    // again by itself.
    StepUntil([&] { return spy.hits.size() == 2; });
    EXPECT_EQ(bolt->iIndexOfMaterial, 1);  // the other look
}

TEST_F(GunVariantTest, TheRocketPicksItsPathByHowFarTheAimIs) {
    BuildScene({W::bazoka});
    auto* gun = static_cast<Gun_Bazoka*>(Hold(W::bazoka));
    ASSERT_NE(gun->GROUP_PATH_FAR, nullptr);
    struct Case {
        float x;
        engine::Transform* group;
    };
    // The rows close in on the two boundaries: the far group takes over somewhere between 5.7 and
    // 5.8, and the closer group gives way between 0.4 and 0.5. A negative x still counts as close.
    const Case cases[] = {{5.8f, gun->GROUP_PATH_FAR},
                          {5.7f, gun->GROUP_PATH_NEAR},
                          {0.5f, gun->GROUP_PATH_NEAR},
                          {0.4f, gun->GROUP_PATH_CLOSER},
                          {-3.0f, gun->GROUP_PATH_CLOSER}};
    for (const Case& c : cases) {
        gun->UpdateRoad({c.x, -2});
        // An equal size shows that the list is rebuilt for each aim and not appended to, and it
        // keeps the indexing below in range.
        ASSERT_EQ(gun->LIST_PATH.size(), static_cast<size_t>(c.group->childCount())) << c.x;
        // The group's last child is skipped, since the aim takes its place. A group of four
        // children gives its first three positions and then the aim.
        for (int i = 0; i + 1 < c.group->childCount(); ++i)
            EXPECT_EQ(gun->LIST_PATH[static_cast<size_t>(i)], Vector2(c.group->GetChild(i)->position()));
        EXPECT_EQ(gun->LIST_PATH.back(), Vector2(c.x, -2));
    }
}

TEST_F(GunVariantTest, TheRocketHoldsStillWhilePausedAndLeavesFadingSmoke) {
    BuildScene({W::bazoka});
    Hold(W::bazoka);
    Press({8, 0});
    Step();
    Release();
    Step(5);  // the 0.05 s delay, then a few physics steps
    engine::GameObject* rocket = nullptr;
    // Pool slots can be empty, so each is tested before its state is read.
    for (auto& slot : pools->GetObjectPooling(PO::bullet_of_bazoka)->LIST_POOL)
        if (slot && slot->activeSelf()) rocket = slot.get();
    ASSERT_NE(rocket, nullptr);
    const Vector2 at = Vector2(rocket->transform().position());
    // Half speed does not stop time, yet the rocket must not move at all. The scale goes back to 1
    // before the pause status is tried, so each condition is shown to hold the rocket on its own.
    engine::Time::SetTimeScale(0.5f);
    Step(20);
    EXPECT_EQ(Vector2(rocket->transform().position()), at);
    engine::Time::SetTimeScale(1);
    gameplay->eGameStatus = MainCode_Gameplay::GAME_STATUS::pause;
    Step(20);
    EXPECT_EQ(Vector2(rocket->transform().position()), at);
    EXPECT_TRUE(spy.hits.empty());
    gameplay->eGameStatus = MainCode_Gameplay::GAME_STATUS::playing;
    StepUntil([&] { return !spy.hits.empty(); });
    ASSERT_EQ(spy.hits.size(), 1u);
    EXPECT_LT(Vector2::Distance(spy.hits[0].pos, {8, 0}), 1e-4f);
    EXPECT_FALSE(rocket->activeSelf());

    // The smoke it left rises, shrinks and is gone after about 125 frames.
    std::vector<engine::GameObject*> puffs;
    for (auto& slot : pools->GetObjectPooling(PO::smock_of_bazoka)->LIST_POOL)
        if (slot && slot->activeSelf()) puffs.push_back(slot.get());
    ASSERT_FALSE(puffs.empty());
    SmockOfBazoka* puff = puffs.back()->GetComponent<SmockOfBazoka>();
    const float alpha = puff->m_Color.a;
    const float y = puff->transform().position().y;
    Step();
    EXPECT_NEAR(puff->m_Color.a, alpha - 0.008f, 1e-5f);
    EXPECT_NEAR(puff->transform().position().y, y + 0.01f, 1e-5f);
    // At 0.008 a frame a puff of full alpha lasts 1 / 0.008 = 125 frames, so 130 more outlast even
    // the newest.
    Step(130);
    for (engine::GameObject* p : puffs)
        EXPECT_FALSE(p->activeSelf());
}

TEST_F(GunVariantTest, ABulletWearsTheLookOfWhoFiredIt) {
    // The pooled bullets are shared: one object goes from gun to gun and to a flyer's shot, and each time it
    // must show the catalogue's sprite and scale for its shooter, not what it wore last.
    engine::Graphics graphics(std::make_unique<engine::NullRenderBackend>());  // so that sprites load
    BuildScene({W::colt_python, W::ak47, W::shotgun});
    auto flying = [&](PO kind) -> engine::GameObject* {
        for (auto& slot : pools->GetObjectPooling(kind)->LIST_POOL)
            if (slot && slot->activeSelf()) return slot.get();
        return nullptr;
    };
    // A missing sprite reads as an empty name. That is why the catalogue's name is checked against
    // empty below: two empty names would otherwise pass as equal.
    auto spriteOf = [](engine::GameObject* g) {
        const engine::Sprite* s = g->GetComponent<engine::SpriteRenderer>()->sprite;
        return s ? s->name : std::string();
    };
    struct Case {
        W gun;
        PO pool;
    };
    for (const Case& c :
         {Case{W::ak47, PO::bullet}, Case{W::colt_python, PO::bullet}, Case{W::shotgun, PO::bullet_of_shotgun}}) {
        SCOPED_TRACE(TheEnumManager::ToName(c.gun));
        Hold(c.gun);
        Press({6, 2});
        Step();
        Release();
        engine::GameObject* b = flying(c.pool);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(Gun(c.gun)->sprBullet, "");
        EXPECT_EQ(spriteOf(b), Gun(c.gun)->sprBullet);
        EXPECT_EQ(b->transform().localScale(), Gun(c.gun)->vScaleOfBullet);
        // The shot must be back in its pool before the next gun fires, because the search returns
        // the first active object and could find the old one.
        Step(150);
    }
    EXPECT_NE(Gun(W::ak47)->sprBullet, Gun(W::colt_python)->sprBullet);  // else the table proves nothing

    // A flyer's shot taken from the same pool: the zombie catalogue's look, and it strikes the defense line.
    auto* zombies = world->CreateObject("TheZombieManager")->AddComponent<TheZombieManager>();
    zombies->LIST_SPRITE_BULLET = {{TheEnumManager::ZOMBIE::ruoi, "sprites/projectiles/zombie_bullet_ruoi"},
                                   {TheEnumManager::ZOMBIE::muoi, "sprites/projectiles/zombie_bullet_muoi"}};
    Hold(W::ak47);
    FireOnce({6, 2});  // the last wearer of the pool's first bullet is the machine gun's tracer
    engine::GameObject* shot = pools->GetObjectPooling(PO::bullet)->GetObject();
    Bullet* bullet = shot->GetComponent<Bullet>();
    const float before = arsenal.soldier->DEFENSE_MANAGER.fCurrentDefense;
    spy.hits.clear();
    // The look is set while the object is still inactive, then it is activated. The final 7 is the
    // damage, which must come off the defense line once the shot reaches x = -6.
    bullet->SetBullet(TheEnumManager::ZOMBIE::muoi, {4, 1}, {-6, 0}, 180, 7);
    shot->SetActive(true);
    EXPECT_EQ(spriteOf(shot), "sprites/projectiles/zombie_bullet_muoi");
    // The guns set their own scale on pooled bullets, so a flyer's shot has to put it back to 1
    // rather than inherit it.
    EXPECT_EQ(shot->transform().localScale(), engine::Vector3(1, 1, 1));
    StepUntil([&] { return !shot->activeSelf(); });
    EXPECT_TRUE(spy.hits.empty());  // it hurts no zombie
    EXPECT_FLOAT_EQ(arsenal.soldier->DEFENSE_MANAGER.fCurrentDefense, before - 7);
}

// With one point, start and end of the path coincide and there is no next point to head for, so
// the rocket must explode there without looking further along the list.
TEST(RocketPath, AOnePointPathExplodesOnTheFirstStep) {
    engine::World world;
    engine::GameObject* g = world.CreateObject("Gameplay");
    auto* gameplay = g->AddComponent<MainCode_Gameplay>();
    gameplay->eGameStatus = MainCode_Gameplay::GAME_STATUS::playing;
    engine::GameObject* obj = world.CreateObject("Rocket");
    auto* rocket = obj->AddComponent<BulletBazoka>();
    // These tests run without the fixture, so the spy is attached before the shot and detached
    // after the frame by hand.
    BusSpy spy;
    spy.Attach();
    rocket->Setup({{2, 3}}, 1.5f, 40);
    gameplay->eGameStatus = MainCode_Gameplay::GAME_STATUS::playing;
    world.RunFrame(0.02f);
    spy.Detach();
    ASSERT_EQ(spy.hits.size(), 1u);
    EXPECT_EQ(spy.hits[0].pos, Vector2(2, 3));
    EXPECT_EQ(spy.hits[0].damage, 40);
    EXPECT_FALSE(obj->activeSelf());
}

TEST(Bullets, ABulletAtItsTargetArrivesOnItsFirstFrame) {
    engine::World world;
    engine::GameObject* obj = world.CreateObject("Bullet");
    auto* b = obj->AddComponent<Bullet>();
    BusSpy spy;
    spy.Attach();
    // Start and target are equal, so the distance is zero and gives no direction of flight. The
    // bullet must count as arrived instead of flying on.
    b->SetBullet(W::m16, {1, 1}, {1, 1}, 0, 0.7f, 12);
    world.RunFrame(1 / 60.0f);
    spy.Detach();
    ASSERT_EQ(spy.hits.size(), 1u);
    EXPECT_EQ(spy.hits[0].weapon, W::m16);
    EXPECT_FALSE(obj->activeSelf());
}

}  // namespace
}  // namespace arsenal_test
