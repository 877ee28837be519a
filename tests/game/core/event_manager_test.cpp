// The event bus: order, duplicates, unsubscribe, the snapshot a post reads (also under nested posts), thread-safe
// list changes, and that each post operation reaches its own event.
#include "game/core/TheEventManager.hpp"
#include "game/services/TheUiManager.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using IntEvent = TheEventManager::Event<void(int)>;

struct Listener {
    std::string name;
    // Points at the one vector that the listeners of a case share, so the order of calls between
    // listeners shows up in it. It is not owned, and Handle does not check it for null.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onHandle;  // what the handler does to the bus while a post runs
    void Handle(int v) {
        // The call is logged before onHandle runs, so a nested post's entries land after the entry
        // of the call that caused them: "a1" comes before "a9".
        log->push_back(name + std::to_string(v));
        // An empty std::function throws when called, so a listener without a reaction has to skip
        // this step.
        if (onHandle) onHandle();
    }
    void Other(int v) { log->push_back(name + "-other" + std::to_string(v)); }
};

// Three listeners and one bus per case; a case scripts subscribes, unsubscribes and posts, and the table says
// what the handlers must have logged and how many handlers remain.
struct BusCase {
    // Becomes the suffix of the test's name, so it must be unique within the table and use only
    // characters gtest accepts there.
    const char* name;
    std::function<void(IntEvent&, Listener&, Listener&, Listener&)> script;
    std::vector<std::string> calls;
    // Counts list entries, not distinct listeners: one listener subscribed twice counts as 2.
    size_t remaining;
};

class EventRules : public ::testing::TestWithParam<BusCase> {};

TEST_P(EventRules, CallsAndRemainingList) {
    const BusCase& c = GetParam();
    std::vector<std::string> log;
    // Declared before the bus and so destroyed after it: handlers still subscribed when the case
    // ends never point at a dead listener.
    Listener a{"a", &log, {}}, b{"b", &log, {}}, x{"x", &log, {}};
    IntEvent bus;
    c.script(bus, a, b, x);
    EXPECT_EQ(log, c.calls);
    EXPECT_EQ(bus.Count(), c.remaining);
}

INSTANTIATE_TEST_SUITE_P(
    Bus, EventRules,
    ::testing::Values(
        BusCase{"NoSubscriberPostsNothing", [](IntEvent& e, Listener&, Listener&, Listener&) { e.Post(1); }, {}, 0},
        BusCase{"SubscriptionOrder",
                [](IntEvent& e, Listener& a, Listener& b, Listener& x) {
                    // b goes first, so the expected "b1", "a1", "x1" can only come from
                    // subscription order, not from the order in which the listeners were declared.
                    e.Subscribe(&b, &Listener::Handle);
                    e.Subscribe(&a, &Listener::Handle);
                    e.Subscribe(&x, &Listener::Handle);
                    e.Post(1);
                },
                {"b1", "a1", "x1"},
                3},
        BusCase{"TwiceSubscribedRunsTwice",
                [](IntEvent& e, Listener& a, Listener&, Listener&) {
                    e.Subscribe(&a, &Listener::Handle);
                    e.Subscribe(&a, &Listener::Handle);
                    e.Post(7);
                },
                {"a7", "a7"},
                2},
        BusCase{"UnsubscribeOnceLeavesOne",
                [](IntEvent& e, Listener& a, Listener&, Listener&) {
                    e.Subscribe(&a, &Listener::Handle);
                    e.Subscribe(&a, &Listener::Handle);
                    e.Unsubscribe(&a, &Listener::Handle);
                    e.Post(2);
                },
                {"a2"},
                1},
        BusCase{"UnsubscribeRemovesTheMostRecentEqualHandler",
                [](IntEvent& e, Listener& a, Listener& b, Listener&) {
                    e.Subscribe(&a, &Listener::Handle);
                    e.Subscribe(&b, &Listener::Handle);
                    e.Subscribe(&a, &Listener::Handle);
                    // The list is a, b, a at this point. Dropping the last a leaves a, b and logs
                    // "a3", "b3"; dropping the first would leave b, a and log them the other way
                    // round.
                    e.Unsubscribe(&a, &Listener::Handle);
                    e.Post(3);
                },
                {"a3", "b3"},
                2},
        BusCase{"StrangersChangeNothing",  // never subscribed; same method other target; same target other method
                [](IntEvent& e, Listener& a, Listener& b, Listener&) {
                    // The list is still empty here, so this also covers removing from a bus
                    // without handlers.
                    e.Unsubscribe(&b, &Listener::Handle);
                    e.Subscribe(&a, &Listener::Handle);
                    e.Unsubscribe(&b, &Listener::Handle);
                    e.Unsubscribe(&a, &Listener::Other);
                    e.Post(4);
                },
                {"a4"},
                1},
        BusCase{"SameTargetTwoMethodsAreTwoHandlers",
                [](IntEvent& e, Listener& a, Listener&, Listener&) {
                    e.Subscribe(&a, &Listener::Handle);
                    e.Subscribe(&a, &Listener::Other);
                    // Equality takes in the method as well as the target, so only the Handle entry
                    // goes and the post logs "a-other5" alone.
                    e.Unsubscribe(&a, &Listener::Handle);
                    e.Post(5);
                },
                {"a-other5"},
                1},
        BusCase{"UnsubscribedDuringPostIsStillCalledInThatPost",
                [](IntEvent& e, Listener& a, Listener& b, Listener&) {
                    a.onHandle = [&] { e.Unsubscribe(&b, &Listener::Handle); };
                    e.Subscribe(&a, &Listener::Handle);
                    e.Subscribe(&b, &Listener::Handle);
                    // This post reads the list a, b before a removes b, so "b1" is still logged.
                    // The next post finds only a, whose repeated Unsubscribe then has nothing to
                    // remove.
                    e.Post(1);
                    e.Post(2);
                },
                {"a1", "b1", "a2"},
                1},
        BusCase{"HandlerUnsubscribingItselfFinishesThePost",
                [](IntEvent& e, Listener& a, Listener& b, Listener&) {
                    a.onHandle = [&] { e.Unsubscribe(&a, &Listener::Handle); };
                    e.Subscribe(&a, &Listener::Handle);
                    e.Subscribe(&b, &Listener::Handle);
                    // Removing a while it is being called must not make the post skip b, which has
                    // moved to the front of the new list: "b1" follows "a1". The second post
                    // reaches b alone.
                    e.Post(1);
                    e.Post(2);
                },
                {"a1", "b1", "b2"},
                1},
        BusCase{"SubscribedDuringPostOnlyHearsLaterPosts",
                [](IntEvent& e, Listener& a, Listener&, Listener& x) {
                    a.onHandle = [&, done = false]() mutable {
                        // exchange returns the old flag: false on the first call, true afterwards.
                        // Without this guard the second post would subscribe x again and leave
                        // three handlers instead of two.
                        if (std::exchange(done, true)) return;
                        e.Subscribe(&x, &Listener::Handle);
                    };
                    e.Subscribe(&a, &Listener::Handle);
                    e.Post(1);
                    e.Post(2);
                },
                {"a1", "a2", "x2"},
                2},
        BusCase{"PostInsideAPostSeesTheNewList",
                [](IntEvent& e, Listener& a, Listener& b, Listener&) {
                    a.onHandle = [&, done = false]() mutable {
                        // The nested post calls a again, which re-enters this lambda. The flag is
                        // set before that post, so the second entry returns at once instead of
                        // recursing without end.
                        if (std::exchange(done, true)) return;
                        e.Unsubscribe(&b, &Listener::Handle);
                        // b has already left the list, so this post logs only "a9". When it
                        // returns, the outer post carries on with the list it started from and
                        // logs "b1".
                        e.Post(9);
                    };
                    e.Subscribe(&a, &Listener::Handle);
                    e.Subscribe(&b, &Listener::Handle);
                    e.Post(1);
                },
                {"a1", "a9", "b1"},
                1},
        // The nested post's snapshot is stacked above the outer one's and far outgrows what the stack held: the
        // outer post must still call its own second handler, once.
        BusCase{"NestedPostThatGrowsTheSnapshotsKeepsTheOuterOne",
                [](IntEvent& e, Listener& a, Listener& b, Listener& x) {
                    a.onHandle = [&, done = false]() mutable {
                        if (std::exchange(done, true)) return;
                        // The list grows from 2 to 102 entries while the outer post is between its
                        // first and second handler.
                        for (int i = 0; i < 100; ++i)
                            e.Subscribe(&x, &Listener::Handle);
                        e.Post(9);
                        // Each call removes one entry, so it takes as many calls as there were
                        // subscribes to get back to a and b, the two that must remain.
                        for (int i = 0; i < 100; ++i)
                            e.Unsubscribe(&x, &Listener::Handle);
                    };
                    e.Subscribe(&a, &Listener::Handle);
                    e.Subscribe(&b, &Listener::Handle);
                    e.Post(1);
                },
                [] {
                    // The outer post logs "a1", the nested one runs its whole list of a, b and 100
                    // times x, and only then does the outer post reach b. A second "b1", or an
                    // "x1", would mean it had read the nested snapshot.
                    std::vector<std::string> calls{"a1", "a9", "b9"};
                    calls.insert(calls.end(), 100, "x9");
                    calls.push_back("b1");
                    return calls;
                }(),
                2}),
    [](const ::testing::TestParamInfo<BusCase>& info) { return std::string(info.param.name); });

// A handler of a derived object may be a method of its base (a kind of zombie subscribing Zombie's handler);
// subscribing and unsubscribing it must name the same handler, and a virtual method dispatches as usual.
struct BaseListener {
    // Changes only if the base version of Hit runs, so a value of 0 after a post shows that the
    // override was chosen.
    int base = 0;
    virtual ~BaseListener() = default;
    virtual void Hit(int v) { base += v; }
};
struct DerivedListener : BaseListener {
    int derived = 0;
    void Hit(int v) override { derived += v; }
};

TEST(EventBus, DerivedTargetWithBaseMethod) {
    IntEvent bus;
    DerivedListener d;
    // The method pointer names the base class while the target is the derived object. Calling
    // through a pointer to a virtual method picks the override, so the 3 posted below ends up in
    // derived.
    bus.Subscribe(&d, &BaseListener::Hit);
    bus.Post(3);
    EXPECT_EQ(d.derived, 3);
    EXPECT_EQ(d.base, 0);
    bus.Unsubscribe(&d, &BaseListener::Hit);
    EXPECT_EQ(bus.Count(), 0u);
}

// Threads subscribing and unsubscribing at once while the main thread posts: no change may be lost (a lost
// compare-and-swap would drop or resurrect a handler), and every post sees a whole list.
TEST(EventBus, ConcurrentSubscribeAndUnsubscribeKeepAConsistentList) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    struct Counter {
        // An atomic member makes Counter neither copyable nor movable, so the vector is created at
        // its final size. The addresses handed to the bus therefore stay valid throughout.
        std::atomic<int> calls{0};
        void Handle(int) { calls.fetch_add(1, std::memory_order_relaxed); }
    };
    IntEvent bus;
    std::vector<Counter> counters(std::size_t{kThreads} * kPerThread);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The other captures are
        // references to locals, which stay alive because the threads are joined before the test
        // ends.
        threads.emplace_back([&, t] {
            // Holds each thread back until all of them exist, so their list changes overlap with
            // one another and with the posts.
            while (!go.load())
                std::this_thread::yield();
            // Each thread works on its own slice of 200 counters, thread 2 on 400 to 599, so the
            // bus's list is the only thing they compete for.
            Counter* mine = &counters[static_cast<size_t>(t) * kPerThread];
            for (int i = 0; i < kPerThread; ++i)
                bus.Subscribe(&mine[i], &Counter::Handle);
            // Removes the even positions and leaves 100 handlers per thread, those at odd
            // positions.
            for (int i = 0; i < kPerThread; i += 2)
                bus.Unsubscribe(&mine[i], &Counter::Handle);
        });
    }
    go.store(true);
    for (int i = 0; i < 200; ++i)
        bus.Post(i);  // posts race the changes; they must never see a torn list
    for (auto& th : threads)
        th.join();

    // 8 × 200 / 2 = 800 handlers must remain. Too few means a lost subscribe, too many a lost
    // unsubscribe.
    ASSERT_EQ(bus.Count(), static_cast<size_t>(kThreads * kPerThread / 2));
    // How many racing posts reached a given counter depends on timing, so the counts are cleared
    // before the one post that is checked.
    for (auto& c : counters)
        c.calls.store(0);
    bus.Post(0);
    // The slice length is even, so an index has the same parity in the whole vector as in its
    // slice: 401 is position 1 of thread 2 and still subscribed. Expecting exactly 1 also catches
    // a handler that is listed twice.
    for (size_t i = 0; i < counters.size(); ++i)
        EXPECT_EQ(counters[i].calls.load(), i % 2 == 1 ? 1 : 0) << i;
}

// Every post operation must reach its own event, with its arguments, and no other.
template <class... Args>
struct Spy {
    const char* event;
    std::vector<std::string>* log;
    // The arguments are ignored, so this shows only that the event was reached; Args spells out
    // the event's parameter list.
    void Handle(Args...) { log->push_back(event); }
};

TEST(TheEventManager, EachPostReachesItsOwnEvent) {
    using E = TheEventManager;
    using V = engine::Vector2;
    std::vector<std::string> log;
    Spy<Zombie*> die{"OnZombieDie", &log}, born{"OnZombieBorn", &log};
    Spy<float> attack{"OnZombieAttack", &log};
    Spy<> win{"OnGameWin", &log}, over{"OnGameover", &log}, level{"OnStartLevel", &log}, wave{"OnStartNewWave", &log},
        scene{"OnStartNewScene", &log}, board{"OnUpdatedBoard", &log}, reload{"OnResetMagazinBullet", &log},
        adsOpen{"OnAdsOpening", &log}, adsClosed{"OnAdsClosed", &log};
    Spy<TheEnumManager::WEAPON, V, float, int> bullet{"OnBulletCompleted", &log};
    Spy<TheEnumManager::ZOMBIE, V> zbullet{"OnZombieBulletCompleted", &log};
    Spy<GunData*> noBullet{"OnWeaponNoBullet", &log}, shot{"OnWeaponShot", &log},
        addGun{"OnAddToEquipedWeaponList", &log}, removeGun{"OnRemoveFromEquipedWeaponList", &log},
        changed{"OnChangedWeapon", &log};
    Spy<DefenseData*> addDef{"OnAddToEquipedDefenseList", &log}, removeDef{"OnRemoveToEquipedDefenseList", &log};
    Spy<TheEnumManager::REWARD> reward{"OnGetReward", &log};
    Spy<TheUiManager::POP_UP> show{"OnShowPopup", &log}, hide{"OnHidePopup", &log};
    Spy<TheEnumManager::SUPPORT, V> support{"OnSupportCompleted", &log};

    // Subscribe, post, unsubscribe, and check the static list is empty again (the lists live for the process).
    std::vector<std::string> expected;
    auto check = [&](auto& event, auto& spy, auto post) {
        using S = std::remove_reference_t<decltype(spy)>;
        // spy is a reference parameter, so decltype yields a reference type, which must be
        // stripped before S::Handle can be named. The bus is given the spy's address, which is why
        // check takes it by reference and not as a copy.
        event.Subscribe(&spy, &S::Handle);
        post();
        // The event is static and the spy is a local of this test, so an entry left behind would
        // point at a dead object in later posts.
        event.Unsubscribe(&spy, &S::Handle);
        EXPECT_EQ(event.Count(), 0u) << spy.event;
        // Only one spy is subscribed at a time. A post that went to the wrong event would find no
        // spy there, and log would end up shorter than expected.
        expected.push_back(spy.event);
    };
    // Null will do for the pointer arguments here and below, since the spies never look at them.
    check(E::OnZombieDie, die, [] { E::ZombieEvent_Die(nullptr); });
    check(E::OnZombieBorn, born, [] { E::ZombieEvent_Born(nullptr); });
    check(E::OnZombieAttack, attack, [] { E::ZombieEvent_OnZombieAttack(5.0f); });
    check(E::OnGameWin, win, [] { E::PostEvent_OnGameWin(); });
    check(E::OnGameover, over, [] { E::PostEvent_OnGameover(); });
    check(E::OnStartLevel, level, [] { E::PostEvent_OnStartLevel(); });
    check(E::OnStartNewWave, wave, [] { E::PostEvent_OnStartNewWave(); });
    check(E::OnStartNewScene, scene, [] { E::PostEvent_OnStartNewScene(); });
    check(E::OnUpdatedBoard, board, [] { E::PostEvent_OnUpdatedBoard(); });
    check(E::OnResetMagazinBullet, reload, [] { E::PostEvent_OnResetMagazinBullet(); });
    check(E::OnAdsOpening, adsOpen, [] { E::PostEvent_OnAdsOpening(); });
    check(E::OnAdsClosed, adsClosed, [] { E::PostEvent_OnAdsClosed(); });
    check(E::OnBulletCompleted, bullet, [] {
        E::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::ak47, {1, 2}, 0.5f, 10);
    });
    check(E::OnZombieBulletCompleted, zbullet, [] {
        E::PostEvent_OnZombieBulletCompleted(TheEnumManager::ZOMBIE::ruoi, {1, 2});
    });
    check(E::OnWeaponNoBullet, noBullet, [] { E::Weapon_OnWeaponNoBullet(nullptr); });
    check(E::OnWeaponShot, shot, [] { E::Weapon_OnWeaponShot(nullptr); });
    check(E::OnAddToEquipedWeaponList, addGun, [] { E::Weapon_OnAddToEquipedWeaponList(nullptr); });
    check(E::OnRemoveFromEquipedWeaponList, removeGun, [] { E::Weapon_OnRemoveFromEquipedWeaponList(nullptr); });
    check(E::OnChangedWeapon, changed, [] { E::Weapon_OnChangedWeapon(nullptr); });
    check(E::OnAddToEquipedDefenseList, addDef, [] { E::Defense_OnAddToEquipedDefenseList(nullptr); });
    check(E::OnRemoveToEquipedDefenseList, removeDef, [] { E::Defense_OnRemoveToEquipedDefenseList(nullptr); });
    check(E::OnGetReward, reward, [] { E::PostEvent_OnGetReward(TheEnumManager::REWARD::ads_free_gem); });
    check(E::OnShowPopup, show, [] { E::PostEvent_OnShowPopup(TheUiManager::POP_UP::pause); });
    check(E::OnHidePopup, hide, [] { E::PostEvent_OnHidePopup(TheUiManager::POP_UP::pause); });
    check(E::OnSupportCompleted, support, [] {
        E::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::grenade, {3, 4});
    });
    EXPECT_EQ(log, expected);
    // Deleting a check line shortens log and expected alike, so comparing them would not reveal
    // it; the fixed number does. A new event needs a spy, a check line and a higher number here.
    EXPECT_EQ(expected.size(), 25u);
}

// The arguments arrive as posted.
TEST(TheEventManager, BulletCompletedCarriesItsArguments) {
    struct Zombieish {
        TheEnumManager::WEAPON weapon{};
        engine::Vector2 pos;
        // Range and damage start at 0, so an argument that never arrives cannot pass for the
        // posted 1.25 or 40.
        float range = 0;
        int damage = 0;
        void HitBullet(TheEnumManager::WEAPON w, engine::Vector2 p, float r, int d) {
            weapon = w, pos = p, range = r, damage = d;
        }
    } z;
    TheEventManager::OnBulletCompleted.Subscribe(&z, &Zombieish::HitBullet);
    TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::bazoka, {2.5f, -1}, 1.25f, 40);
    // Must come before z goes out of scope, because the static event outlives it. The checks below
    // work on the values z has already stored.
    TheEventManager::OnBulletCompleted.Unsubscribe(&z, &Zombieish::HitBullet);
    EXPECT_EQ(z.weapon, TheEnumManager::WEAPON::bazoka);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(z.pos, (engine::Vector2{2.5f, -1}));
    EXPECT_FLOAT_EQ(z.range, 1.25f);
    EXPECT_EQ(z.damage, 40);
}

TEST(TheUiManager, PopupNamesAreCheckedAndKeepTheirIndices) {
    using P = TheUiManager::POP_UP;
    EXPECT_EQ(TheEnumManager::Count<P>(), 13);
    // Pins the numeric value, so inserting or removing an enumerator ahead of this one fails here
    // even if the total stays the same.
    EXPECT_EQ(static_cast<int>(P::loading), 9);
    EXPECT_EQ(TheEnumManager::ToName(P::wallet_connect), "wallet_connect");
    EXPECT_EQ(TheEnumManager::FromName<P>("check_in"), P::check_in);
    // A name outside the set gives an empty optional, not some default popup.
    EXPECT_EQ(TheEnumManager::FromName<P>("Setting"), std::nullopt);
}

}  // namespace
