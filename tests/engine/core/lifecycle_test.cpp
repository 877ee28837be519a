/*
 * Drives a World through frames with Step() and checks which component callbacks run, in which
 * order and when. Recorder components append "label:callback" to the fixture's log, and most
 * lifecycle tests compare that whole log, so an extra, missing or reordered call fails them. Other
 * tests cover handles that turn empty on Destroy, singletons, scene changes, named templates and
 * transform parenting. Much of the expected behaviour hinges on what takes effect inside the call
 * and what waits for EndBuild() or the end of a frame. Scenes and templates are registered through
 * static calls on World, not on the fixture's own world.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.hpp"
#include "engine/core/Singleton.hpp"
#include "engine/platform/Log.hpp"
#include "support/WorldFixture.hpp"

using engine::GameObject;
using engine::Prefab;
using engine::Ref;
using engine::World;
using testing_support::Recorder;
using Log = std::vector<std::string>;

class Lifecycle : public testing_support::WorldTest {};

TEST_F(Lifecycle, ComponentOnActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* g = world->CreateObject("a");
    // The Recorder writes its entries under the label given here. It leaves Update out of the log
    // unless logUpdates is set, though it still counts updates.
    auto* r = g->AddComponent<Recorder>(&log, "a");
    r->logUpdates = true;
    // No frame has run yet, so both calls must have come from inside AddComponent. Start is still
    // owed.
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    Step(2);
    // Two frames give one Start, placed before the first Update, and then one Update per frame.
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST_F(Lifecycle, BuildDefersWakingToTheEndInCreationOrder) {
    // From here until EndBuild() an added component gets no callback, so a whole hierarchy can be
    // put together before any of its code runs.
    world->BeginBuild();
    GameObject* a = world->CreateObject("a");
    a->AddComponent<Recorder>(&log, "a");
    GameObject* b = world->CreateObject("b", a);
    b->AddComponent<Recorder>(&log, "b");
    EXPECT_TRUE(log.empty());
    world->EndBuild();
    // Each component finishes Awake and OnEnable before the next one begins; the calls are not
    // grouped as all Awakes and then all OnEnables.
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST_F(Lifecycle, ObjectBuiltInactiveWakesOnFirstActivation) {
    world->BeginBuild();
    GameObject* a = world->CreateObject("pooled");
    a->AddComponent<Recorder>(&log, "p");
    // Turned off before EndBuild(), so the build passes this object over entirely: no Awake, and
    // no OnDisable either, since it was never enabled.
    a->SetActive(false);
    world->EndBuild();
    EXPECT_TRUE(log.empty());
    // The Awake that the build skipped is made up here, just before OnEnable.
    a->SetActive(true);
    EXPECT_EQ(log, (Log{"p:Awake", "p:OnEnable"}));
}

TEST_F(Lifecycle, InstantiatedThenDeactivatedRunsAwakeEnableDisable) {
    // This template is a local passed straight to Instantiate, so it needs no registration. The
    // builder returns the root object it made.
    Prefab p{"thing", [&](World& w) {
                 GameObject* g = w.CreateObject("thing");
                 g->AddComponent<Recorder>(&log, "t");
                 return g;
             }};
    GameObject* g = world->Instantiate(p, {100, 100, 0});
    // Instantiate has already woken the object by the time it returns, so deactivating it now adds
    // an OnDisable. Turning it off inside a build, as in the test above, leaves the log empty
    // instead.
    g->SetActive(false);
    EXPECT_EQ(log, (Log{"t:Awake", "t:OnEnable", "t:OnDisable"}));
    EXPECT_FLOAT_EQ(g->transform().position().x, 100);
}

TEST_F(Lifecycle, AwakeSeesThePositionInstantiateWasGiven) {
    // Copies its x position out during Awake, the earliest callback, so the test can tell whether
    // the position was applied before or after waking.
    struct ReadsPos : engine::Component {
        float* out;
        explicit ReadsPos(float* o) : out(o) {}
        void Awake() override { *out = transform().position().x; }
    };
    float seen = 0;
    Prefab p{"r", [&](World& w) {
                 GameObject* g = w.CreateObject("r");
                 g->AddComponent<ReadsPos>(&seen);
                 return g;
             }};
    // The builder itself never sets a position. Reading 7 in Awake therefore means Instantiate
    // placed the object first and woke it afterwards.
    world->Instantiate(p, {7, 0, 0});
    EXPECT_FLOAT_EQ(seen, 7);
}

TEST_F(Lifecycle, ParentDeactivationPropagatesAndSettingTheSameValueDoesNothing) {
    GameObject* parent = world->CreateObject("p");
    GameObject* child = world->CreateObject("c", parent);
    child->AddComponent<Recorder>(&log, "c");
    // Drops the child's Awake and OnEnable, so the log holds only what the activation changes
    // below cause.
    log.clear();
    parent->SetActive(false);
    // activeInHierarchy takes the ancestors into account, while activeSelf is the object's own
    // flag and keeps its value when a parent is turned off.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(false);
    child->SetActive(false);  // already out of the hierarchy: no second OnDisable
    EXPECT_EQ(log, (Log{"c:OnDisable"}));
    // The parent is still inactive, so setting the child's own flag fires nothing. The single
    // OnEnable comes from the parent's activation on the next line.
    child->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateButKeepsAwake) {
    GameObject* g = world->CreateObject("a");
    auto* r = g->AddComponent<Recorder>(&log, "a");
    // Disabled before any frame has run, so Start is still owed. It is held back along with Update
    // and runs on the first frame after the component is enabled again, which is why it comes last
    // in the expected log.
    r->SetEnabled(false);
    Step(3);
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Step(1);
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start"}));
}

TEST_F(Lifecycle, DestroyIsDeferredRefsReadEmptyAtOnceAndNoMoreCalls) {
    GameObject* g = world->CreateObject("a");
    GameObject* child = world->CreateObject("b", g);
    auto* r = g->AddComponent<Recorder>(&log, "a");
    child->AddComponent<Recorder>(&log, "b");
    // One handle each to the object, a component on it and its child. Destroying the parent must
    // empty all three.
    Ref<GameObject> ref = g;
    Ref<Recorder> rref = r;
    Ref<GameObject> childRef = child;
    // Lets Start run before the log is cleared, so it cannot show up among the removal calls.
    Step();
    // Makes an Update that still reached the destroyed object visible in the log.
    r->logUpdates = true;
    log.clear();
    world->Destroy(g);
    // The objects still exist at this point because removal waits for the end of the frame, yet
    // handles and Find() already treat them as gone.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world->Find("a"), nullptr);
    EXPECT_TRUE(log.empty());  // removal happens at the end of the frame
    Step();                    // no Update reaches a destroyed object, and removal runs OnDisable then OnDestroy
    // OnDisable runs through the whole subtree before the first OnDestroy, parent before child in
    // both passes. An OnDestroy can thus count on everything in its subtree being disabled
    // already.
    EXPECT_EQ(log, (Log{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
    EXPECT_EQ(world->objectCount(), 0u);
}

TEST_F(Lifecycle, RefToARecycledSlotStaysEmpty) {
    GameObject* a = world->CreateObject("a");
    Ref<GameObject> ref = a;
    world->Destroy(a);
    // Carries out the removal, so that a's slot is free before b is created.
    Step();
    GameObject* b = world->CreateObject("b");  // likely takes a's slot
    // Even if b now sits in the same slot, the old handle must not come to mean b, while a new
    // handle to b works.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(b));
}

// Reaching through an empty handle stops the program in a checked build rather than touching a freed or reused
// slot: one never set, one whose object was destroyed (before and after its removal).
TEST_F(Lifecycle, ReachingThroughAnEmptyRefAsserts) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are compiled out of this build (the debug and asan builds check it)";
#else
    // In this style GoogleTest starts the test binary afresh for each death check instead of only
    // forking, which suits a process that may have other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Ref<GameObject> never;
    EXPECT_DEATH((void)never->name(), "Ref<T> used after");
    GameObject* a = world->CreateObject("a");
    const Ref<GameObject> ref = a;
    // A live handle leads to the very same object, compared by address.
    EXPECT_EQ(&(*ref), a);
    world->Destroy(a);
    // Destroyed but not yet removed: the object's memory is still there, and the handle must stop
    // the program all the same.
    EXPECT_DEATH((void)(*ref).name(), "Ref<T> used after");
    Step();
    EXPECT_DEATH((void)ref->name(), "Ref<T> used after");
#endif
}

namespace {
// A singleton of which one instance stays. The test below expects the first to outlive a scene
// load and a later one to be destroyed when it registers.
struct Manager : engine::Component, engine::Singleton<Manager> {
    bool registered = false;
    int starts = 0;
    void Awake() override { registered = RegisterInstance(this, true); }
    void Start() override { ++starts; }
};
}  // namespace

TEST_F(Lifecycle, SecondManagerDestroysItselfNeverStartsAndSurvivesSceneLoads) {
    // The builder makes a new Manager at every load, so loading the scene twice produces the
    // duplicate.
    World::RegisterScene("Menu", [](World& w) { w.CreateObject("menu-thing")->AddComponent<Manager>(); });
    ASSERT_TRUE(world->LoadSceneNow("Menu"));
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(world->LoadSceneNow("Menu"));  // the reloaded scene wakes a duplicate
    // Runs the first manager's Start and completes the duplicate's removal, which like any Destroy
    // waits for the end of the frame.
    Step();
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(first->starts, 1);
    // Counts the managers that really exist. Instance() alone would not reveal a duplicate that
    // had been left alive.
    std::vector<Manager*> all;
    for (auto* t : world->RootTransforms())
        if (auto* m = t->gameObject().GetComponent<Manager>()) all.push_back(m);
    EXPECT_EQ(all.size(), 1u);
    world->Destroy(&first->gameObject());
    EXPECT_EQ(Manager::Instance(), nullptr);
}

namespace {
// Registers only when no instance is set. Unlike Manager, a later one stays in the world, just
// unregistered.
struct ScenePart : engine::Component, engine::Singleton<ScenePart> {
    bool registered = false;
    void Awake() override { registered = RegisterInstanceIfNone(this); }
};
}  // namespace

TEST_F(Lifecycle, AnInstanceSetIfNoneLeavesALaterOneAloneAndReadsEmptyFromItsDestroy) {
    auto* first = world->CreateObject("first")->AddComponent<ScenePart>();
    auto* second = world->CreateObject("second")->AddComponent<ScenePart>();
    // Gives a deferred destroy of the second object time to happen, so finding it afterwards shows
    // that none was requested.
    Step();
    EXPECT_TRUE(first->registered);
    EXPECT_FALSE(second->registered);
    EXPECT_NE(world->Find("second"), nullptr);  // left alone, not destroyed
    EXPECT_EQ(ScenePart::Instance(), first);
    world->Destroy(&first->gameObject());
    EXPECT_EQ(ScenePart::Instance(), nullptr);  // at once, not at the end of the frame
}

TEST_F(Lifecycle, SceneChangeActsAtTheEndOfTheFrameAndUnknownSceneIsRefused) {
    World::RegisterScene("One", [](World& w) { w.CreateObject("one"); });
    World::RegisterScene("Two", [](World& w) { w.CreateObject("two"); });
    world->LoadSceneNow("One");
    // LoadScene only queues the change, so "one" can still be found until the frame ends.
    // LoadSceneNow above switches before it returns.
    EXPECT_TRUE(world->LoadScene("Two"));
    EXPECT_NE(world->Find("one"), nullptr);
    Step();
    EXPECT_EQ(world->Find("one"), nullptr);
    EXPECT_NE(world->Find("two"), nullptr);
    EXPECT_EQ(world->activeScene(), "Two");
    // A refused request returns false and must leave no change pending.
    EXPECT_FALSE(world->LoadScene("Nowhere"));
    EXPECT_FALSE(world->sceneChangePending());
}

TEST_F(Lifecycle, TemplatesAreFoundByName) {
    World::RegisterPrefab({"Levels/Level_1", [](World& w) { return w.CreateObject("level"); }});
    ASSERT_NE(engine::Resources::Load<Prefab>("Levels/Level_1"), nullptr);
    EXPECT_EQ(engine::Resources::Load<Prefab>("Levels/Level_99"), nullptr);
}

namespace {
// Registers a template named "Twice" built as `built`; every call of this one function is one registrant.
bool RegisterTwiceFromHere(const std::string& built, engine::Registration how = engine::Registration::KeepFirst) {
    // The builder captures its own copy of the name, because the registered template is used long
    // after this call has returned.
    return World::RegisterPrefab({"Twice", [built](World& w) { return w.CreateObject(built); }}, how);
}
// Tells which builder the name currently leads to by running it and returning the name of the
// object it made, or an empty string when there is no such template. Each call leaves that object
// in the world.
std::string BuiltByTwice(World& world) {
    const Prefab* p = World::FindPrefab("Twice");
    return p ? world.Instantiate(*p, {0, 0, 0})->name() : std::string();
}
}  // namespace

TEST_F(Lifecycle, ASecondRegistrantOfATemplateNameIsRefusedUnlessItAsksToReplace) {
    // Hides the fixture's log of the same name: within this test, log holds the engine's log lines
    // and not Recorder entries.
    engine::LogCapture log;
    ASSERT_TRUE(RegisterTwiceFromHere("first"));
    // The same registration run again (content registered for every test) takes the newer builder quietly.
    EXPECT_TRUE(RegisterTwiceFromHere("again"));
    EXPECT_EQ(BuiltByTwice(*world), "again");
    EXPECT_TRUE(log.Lines().empty());

    // Kept to check that neither a refusal nor a replacement moves the template, so a pointer
    // obtained earlier stays usable.
    const Prefab* before = World::FindPrefab("Twice");
    // A different place in the code claims the name without asking to replace it. The call returns
    // false, the old builder stays and one log line is written.
    EXPECT_FALSE(World::RegisterPrefab({"Twice", [](World& w) { return w.CreateObject("intruder"); }}));
    EXPECT_EQ(BuiltByTwice(*world), "again");
    EXPECT_EQ(World::FindPrefab("Twice"), before);
    // Both registrants are named: this file's helper and the line above.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains({"'Twice'", "refused", "tests/engine/core/lifecycle_test.cpp:"})) << log.Lines()[0];

    EXPECT_TRUE(World::RegisterPrefab({"Twice", [](World& w) { return w.CreateObject("replacement"); }},
                                      engine::Registration::Replace));
    EXPECT_EQ(BuiltByTwice(*world), "replacement");
    EXPECT_EQ(World::FindPrefab("Twice"), before) << "a replaced template keeps its address";
    RegisterTwiceFromHere("first", engine::Registration::Replace);  // leaves the process as the test found it
}

TEST_F(Lifecycle, CallbacksMayDestroyAndCreateDuringUpdate) {
    // Replaces itself during its own Update, which changes the world's set of objects while
    // updates are running. The counter belongs to each object and starts at 0 in every new one, so
    // the limit of 3 does not end the chain.
    struct Spawner : engine::Component {
        int n = 0;
        void Update() override {
            if (n++ < 3) {
                gameObject().world().CreateObject("spawn")->AddComponent<Spawner>();
                engine::Destroy(&gameObject());
            }
        }
    };
    world->CreateObject("s")->AddComponent<Spawner>();
    Step(5);
    // Every frame adds one object and removes one, so after five frames a single object is left.
    EXPECT_EQ(world->objectCount(), 1u);
}

TEST_F(Lifecycle, TransformHierarchyKeepsWorldValuesAndOrdersSiblings) {
    GameObject* p = world->CreateObject("p");
    p->transform().SetPosition({1, 2, 0});
    p->transform().SetLocalRotation(90);
    GameObject* c = world->CreateObject("c");
    c->transform().SetPosition({1, 3, 0});
    // Parenting keeps the world position and works out a new local one. The offset from the parent
    // is (1,3) - (1,2) = (0,1), and turning that back by the parent's 90 degrees gives (1,0).
    c->transform().SetParent(&p->transform());
    engine::Vector3 lp = c->transform().localPosition();
    EXPECT_NEAR(lp.x, 1, 1e-5);  // one unit "up" in world is +x locally under a 90° parent
    EXPECT_NEAR(lp.y, 0, 1e-5);
    p->transform().SetPosition({0, 0, 0});
    // Moving the parent carries the child along: the local (1,0) turned by 90 degrees is (0,1),
    // added to the origin.
    EXPECT_NEAR(c->transform().position().y, 1, 1e-5);
    GameObject* d = world->CreateObject("d", p);
    GameObject* e = world->CreateObject("e", p);
    // A negative index is clamped to the front, so c, d, e becomes e, c, d. Moving c to the end
    // below gives e, d, c, where c has index 2.
    e->transform().SetSiblingIndex(-5);
    EXPECT_EQ(p->transform().GetChild(0), &e->transform());
    c->transform().SetAsLastSibling();
    EXPECT_EQ(c->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(p->transform().Find("d"), &d->transform());
    // Nothing was added to these objects, so even a search for the base type finds nothing. The
    // transform does not count as a component here.
    EXPECT_EQ(p->GetComponentInChildren<engine::Component>(), nullptr);
}

TEST_F(Lifecycle, ComponentAddedDuringABuildToAnOlderObjectWakesWithTheBuild) {
    GameObject* g = world->CreateObject("older");
    world->BeginBuild();
    // The object was created before the build began. What holds back Awake is the build being open
    // when the component is added, not the age of its object.
    g->AddComponent<Recorder>(&log, "late");
    EXPECT_TRUE(log.empty());
    world->EndBuild();
    EXPECT_EQ(log, (Log{"late:Awake", "late:OnEnable"}));
}
