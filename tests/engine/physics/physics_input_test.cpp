#include <gtest/gtest.h>

#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "support/WorldFixture.hpp"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::GameObject;
using engine::Input;

class PhysicsAndInput : public testing_support::WorldTest {};

namespace {
struct EnterCounter : engine::Component {
    int enters = 0;
    std::string lastTag;
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        ++enters;
        lastTag = other.gameObject().tag();
    }
};
}  // namespace

TEST_F(PhysicsAndInput, TriggerEntersOncePerOverlapAndAgainAfterReactivation) {
    GameObject* line = world->CreateObject("line");
    line->SetTag("Defense");
    auto* box = line->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.4f, 10};
    line->transform().SetPosition({-2.6f, 0, 0});

    GameObject* zombie = world->CreateObject("zombie");
    zombie->AddComponent<CircleCollider2D>()->radius = 0.3f;
    auto* counter = zombie->AddComponent<EnterCounter>();
    zombie->transform().SetPosition({0, 0, 0});

    for (int i = 0; i < 30; ++i) {  // walk left through the line
        zombie->transform().Translate({-0.1f, 0, 0});
        Step(1, 0.02f);
    }
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->lastTag, "Defense");

    // Back to the pool and out again at the same place: a new enter.
    zombie->transform().SetPosition({-2.6f, 0, 0});
    zombie->SetActive(false);
    Step(1, 0.02f);
    zombie->SetActive(true);
    Step(1, 0.02f);
    EXPECT_EQ(counter->enters, 2);

    // No fixed step at time scale 0, so no trigger pass either.
    zombie->transform().SetPosition({5, 0, 0});
    Step(1, 0.02f);
    engine::Time::SetTimeScale(0);
    zombie->transform().SetPosition({-2.6f, 0, 0});
    Step(5, 0.02f);
    EXPECT_EQ(counter->enters, 2);
}

TEST_F(PhysicsAndInput, PointHitTestPrefersSmallestZThenMostRecentlyEnabled) {
    auto make = [&](const char* tag, float z) {
        GameObject* g = world->CreateObject(tag);
        g->SetTag(tag);
        g->AddComponent<BoxCollider2D>()->size = {2, 2};
        g->transform().SetPosition({0, 0, z});
        return g;
    };
    make("back", 1);
    GameObject* front = make("front", -1);
    make("also-front", -1);
    auto* hit = world->physics().OverlapPoint({0.5f, 0.5f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().tag(), "also-front");
    front->SetActive(false);
    front->SetActive(true);  // enabled again: now the most recent of the two at z = -1
    EXPECT_EQ(world->physics().OverlapPoint({0.5f, 0.5f})->gameObject().tag(), "front");
    EXPECT_EQ(world->physics().OverlapPoint({5, 5}), nullptr);
}

TEST_F(PhysicsAndInput, APointerClaimedByTheUiIsInvisibleToGameplayUntilReleased) {
    struct Seen {
        bool held = false, down = false, up = false, rawDown = false;
    };
    std::vector<Seen> frames;
    bool claimNext = false;
    world->hooks().uiDispatch = [&] {
        for (const auto& p : Input::frame().pointers)
            if (p.down && claimNext) Input::ClaimPointer(p.id);
    };
    struct Reader : engine::Component {
        std::vector<Seen>* out;
        explicit Reader(std::vector<Seen>* o) : out(o) {}
        void Update() override {
            out->push_back({Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                            Input::Raw().GetMouseButtonDown(0)});
        }
    };
    world->CreateObject("r")->AddComponent<Reader>(&frames);

    claimNext = true;  // a press that begins on a button
    input->Press({100, 100});
    Step();
    input->Release();
    Step();
    claimNext = false;  // a press on the field
    input->Press({900, 500});
    Step();
    input->Release();
    Step();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_FALSE(frames[0].held || frames[0].down);
    EXPECT_TRUE(frames[0].rawDown);  // the raw view still sees it
    EXPECT_FALSE(frames[1].up);
    EXPECT_TRUE(frames[2].held && frames[2].down);
    EXPECT_TRUE(frames[3].up);
}

TEST_F(PhysicsAndInput, PrimaryPointerIsTheOldestTouchTheUiDoesNotOwn) {
    world->hooks().uiDispatch = [&] {
        for (const auto& p : Input::frame().pointers)
            if (p.down && p.id == 0) Input::ClaimPointer(p.id);
    };
    input->Press({10, 10}, 0);  // on a button
    Step();
    input->Press({800, 400}, 1);  // aiming
    input->Press({900, 450}, 2);
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (engine::Vector2{800, 400}));
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::Raw().touchCount(), 3);
}

TEST_F(PhysicsAndInput, KeysGoDownOnceAndUpOnce) {
    input->KeyTap(engine::Key::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Space));
    EXPECT_TRUE(Input::GetKey(engine::Key::Space));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(engine::Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(engine::Key::Space));
    EXPECT_FALSE(Input::GetKey(engine::Key::Space));
}
