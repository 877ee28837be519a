// The object pool: start-up fill, reuse of inactive objects, growth by one when every object is in use, the
// kinds the scene did not configure, and the single-instance rule.
#include "game/services/TheObjectPoolingManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.hpp"
#include "support/WorldFixture.hpp"

namespace {

using Kind = TheEnumManager::POOLING_OBJECT;
using Pool = TheObjectPoolingManager;

// Counts its own wake-ups, so a test can tell whether the pool woke a copy it only meant to store.
struct PooledThing : engine::Component {
    int awakes = 0;
    int enables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

engine::Prefab TestTemplate(const std::string& name) {
    return engine::Prefab{name, [name](engine::World& w) {
                              engine::GameObject* root = w.CreateObject(name);
                              root->AddComponent<PooledThing>();
                              w.CreateObject(name + "_child", root);
                              return root;
                          }};
}

class PoolTest : public testing_support::WorldTest {
protected:
    // Builds a pool manager the way a scene builder does: fields wired inside the build, woken when it closes.
    Pool* MakeManager(std::vector<Pool::PoolingObject> entries) {
        world->BeginBuild();
        engine::GameObject* obj = world->CreateObject("ObjectPooling");
        Pool* pool = obj->AddComponent<Pool>();
        pool->LIST_POOLING_OBECJT = std::move(entries);
        world->EndBuild();
        return pool;
    }
    static void Activate(engine::GameObject* obj) { obj->SetActive(true); }
};

TEST_F(PoolTest, StartUpFillsEverySlotWithAnInactiveCopyOffScreen) {
    Pool::PoolingObject bullets = Pool::PoolingObject::Make(Kind::bullet, TestTemplate("Bullet"), 3);
    bullets.LIST_POOL[1] = world->CreateObject("left in the slot by the scene");
    Pool* pool = MakeManager({bullets, Pool::PoolingObject::Make(Kind::text_blood, TestTemplate("Text"), 2)});

    ASSERT_EQ(Pool::Instance(), pool);
    EXPECT_EQ(pool->iTotalObjectPooling, 2);
    Pool::PoolingObject* p = pool->GetObjectPooling(Kind::bullet);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->iTotalObject, 3);
    for (auto& slot : p->LIST_POOL) {
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->name(), "Bullet");
        EXPECT_FALSE(slot->activeSelf());
        EXPECT_EQ(slot->transform().position(), (engine::Vector3{100, 100, 0}));
        EXPECT_EQ(slot->GetComponent<PooledThing>()->awakes, 0) << "a stored copy wakes only when first used";
    }
    EXPECT_NE(p->LIST_POOL[0].get(), p->LIST_POOL[1].get());
    EXPECT_EQ(pool->GetObjectPooling(Kind::text_blood)->iTotalObject, 2);
}

TEST_F(PoolTest, ReuseGrowthAndReturn) {
    Pool* pool = MakeManager({Pool::PoolingObject::Make(Kind::bullet, TestTemplate("Bullet"), 2)});
    Pool::PoolingObject* p = pool->GetObjectPooling(Kind::bullet);

    // Not activated between the two requests: the same object both times.
    engine::GameObject* first = p->GetObject();
    EXPECT_EQ(p->GetObject(), first);
    EXPECT_EQ(first, p->LIST_POOL[0].get());

    Activate(first);
    EXPECT_EQ(first->GetComponent<PooledThing>()->awakes, 1);
    engine::GameObject* second = p->GetObject();
    EXPECT_EQ(second, p->LIST_POOL[1].get());
    Activate(second);

    // Every object in use: one new inactive copy, appended, and the count grows by one.
    engine::GameObject* third = p->GetObject();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_FALSE(third->activeInHierarchy());
    EXPECT_EQ(third->transform().position(), (engine::Vector3{100, 100, 0}));
    EXPECT_EQ(p->iTotalObject, 3);
    ASSERT_EQ(p->LIST_POOL.size(), 3u);
    EXPECT_EQ(p->LIST_POOL[2].get(), third);
    Activate(third);

    // One deactivated again: it is the one handed out, and nothing grows.
    second->SetActive(false);
    EXPECT_EQ(p->GetObject(), second);
    EXPECT_EQ(p->iTotalObject, 3);
}

TEST_F(PoolTest, AnObjectUnderAnInactiveParentCountsAsFree) {
    Pool* pool = MakeManager({Pool::PoolingObject::Make(Kind::remove_item, TestTemplate("Hat"), 1)});
    Pool::PoolingObject* p = pool->GetObjectPooling(Kind::remove_item);
    engine::GameObject* hat = p->GetObject();
    engine::GameObject* holder = world->CreateObject("holder");
    Activate(hat);
    hat->transform().SetParent(&holder->transform());
    holder->SetActive(false);
    EXPECT_TRUE(hat->activeSelf());
    EXPECT_EQ(p->GetObject(), hat);
    EXPECT_EQ(p->iTotalObject, 1);
}

TEST_F(PoolTest, AnEmptyInitialListGrowsOnDemand) {
    Pool* pool = MakeManager({Pool::PoolingObject::Make(Kind::smock_of_bazoka, TestTemplate("Smoke"), 0)});
    Pool::PoolingObject* p = pool->GetObjectPooling(Kind::smock_of_bazoka);
    EXPECT_EQ(p->iTotalObject, 0);
    engine::GameObject* a = p->GetObject();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(p->iTotalObject, 1);
    EXPECT_EQ(p->GetObject(), a);  // not yet activated: the same one again
    Activate(a);
    EXPECT_NE(p->GetObject(), a);
    EXPECT_EQ(p->iTotalObject, 2);
}

// The two kinds that no component asks for are ordinary kinds once a scene configures them; a kind the scene
// left out yields none, and of two entries for one kind the first serves.
TEST_F(PoolTest, LookupByKind) {
    Pool* pool = MakeManager({
        Pool::PoolingObject::Make(Kind::main_exploison_small, TestTemplate("SmallBoom"), 1),
        Pool::PoolingObject::Make(Kind::bullet_bezier_of_zombie, TestTemplate("Arc"), 1),
        Pool::PoolingObject::Make(Kind::main_exploison_small, TestTemplate("SecondSmallBoom"), 1),
    });
    for (Kind k : {Kind::main_exploison_small, Kind::bullet_bezier_of_zombie}) {
        Pool::PoolingObject* p = pool->GetObjectPooling(k);
        ASSERT_NE(p, nullptr) << TheEnumManager::ToName(k);
        engine::GameObject* obj = p->GetObject();
        ASSERT_NE(obj, nullptr);
        Activate(obj);
        EXPECT_NE(p->GetObject(), obj);
        EXPECT_EQ(p->iTotalObject, 2);
    }
    EXPECT_EQ(pool->GetObjectPooling(Kind::main_exploison_small)->LIST_POOL[0]->name(), "SmallBoom");
    EXPECT_EQ(pool->GetObjectPooling(Kind::bullet), nullptr);
    EXPECT_EQ(pool->GetObjectPooling(Kind::freeze_range), nullptr);
}

TEST_F(PoolTest, ADestroyedPooledObjectIsReplacedNotHandedOut) {
    Pool* pool = MakeManager({Pool::PoolingObject::Make(Kind::bullet_fire, TestTemplate("Flame"), 1)});
    Pool::PoolingObject* p = pool->GetObjectPooling(Kind::bullet_fire);
    engine::GameObject* flame = p->GetObject();
    engine::Destroy(flame);
    engine::GameObject* next = p->GetObject();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, flame);
    EXPECT_FALSE(next->destroyed());
    EXPECT_EQ(p->iTotalObject, 1);
}

TEST_F(PoolTest, ASecondManagerDestroysItselfAndTheFirstGoesWithItsScene) {
    Pool* first = MakeManager({Pool::PoolingObject::Make(Kind::bullet, TestTemplate("Bullet"), 1)});
    Pool* second = MakeManager({Pool::PoolingObject::Make(Kind::bullet, TestTemplate("Other"), 4)});
    EXPECT_EQ(Pool::Instance(), first);
    EXPECT_TRUE(second->gameObject().destroyed());
    EXPECT_EQ(second->iTotalObjectPooling, 0) << "the copy must not fill a pool";
    EXPECT_EQ(world->Find("Other"), nullptr);

    engine::Destroy(&first->gameObject());
    EXPECT_EQ(Pool::Instance(), nullptr);
    Step();
    Pool* third = MakeManager({});
    EXPECT_EQ(Pool::Instance(), third);
}

TEST_F(PoolTest, ATemplateThatBuildsNothingYieldsNone) {
    Pool::PoolingObject broken = Pool::PoolingObject::Make(Kind::bullet, engine::Prefab{"Broken", {}}, 2);
    Pool* pool = MakeManager({broken});
    Pool::PoolingObject* p = pool->GetObjectPooling(Kind::bullet);
    EXPECT_EQ(p->GetObject(), nullptr);
    EXPECT_EQ(p->iTotalObject, 2);
}

// A kind is served by one entry: a second one, added or written into the list, is refused with an error that
// names both templates, and the first one serves; a scene that means to swap one asks for it.
TEST_F(PoolTest, ASecondEntryOfAKindIsRefusedAndTheFirstServes) {
    engine::LogCapture log;
    world->BeginBuild();
    Pool* pool = world->CreateObject("ObjectPooling")->AddComponent<Pool>();
    EXPECT_TRUE(pool->AddPooling(Kind::smock_of_bazoka, TestTemplate("Smoke"), 2));
    EXPECT_FALSE(pool->AddPooling(Kind::smock_of_bazoka, TestTemplate("OtherSmoke"), 5));
    pool->LIST_POOLING_OBECJT.push_back(Pool::PoolingObject::Make(Kind::smock_of_bazoka, TestTemplate("Third"), 1));
    EXPECT_TRUE(pool->AddPooling(Kind::bullet, TestTemplate("Bullet"), 1));
    EXPECT_TRUE(pool->AddPooling(Kind::bullet, TestTemplate("NewBullet"), 1, engine::Registration::Replace));
    world->EndBuild();

    EXPECT_EQ(pool->iTotalObjectPooling, 2);
    Pool::PoolingObject* smoke = pool->GetObjectPooling(Kind::smock_of_bazoka);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetObject()->name(), "Smoke");
    EXPECT_EQ(smoke->iTotalObject, 2);
    EXPECT_EQ(pool->GetObjectPooling(Kind::bullet)->GetObject()->name(), "NewBullet");
    EXPECT_TRUE(log.Contains({"smock_of_bazoka", "'OtherSmoke'", "refused", "'Smoke'"}));
    EXPECT_TRUE(log.Contains({"smock_of_bazoka", "'Third'", "refused", "'Smoke'"}));
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
