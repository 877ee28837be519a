// The Animator: transitions on integer and bool parameters checked every frame, Play on an inactive animator,
// track sampling against the rest pose, inherited colour, sprite swaps, speed and time scale; the loaders'
// errors; and the real soldier rig built and animated from the assets.
#include <gtest/gtest.h>

#include "engine/core/Resources.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Rig.hpp"
#include "support/RenderFixture.hpp"

namespace {

using engine::AnimationSet;
using engine::Animator;

// States like the soldier's: three loops picked by "AnimationState", a one-shot that returns to idle, and a
// gun-like pair on a bool. Tracks move the child "arm" (rest rotation 10) and tint "root".
const char* kAnims = R"({
  "format": 1, "default": "idle",
  "states": {
    "idle":     {"length": 1.0, "loop": true, "tracks": [
                  {"part": "arm", "property": "rotation", "keys": [[0, 0], [1.0, 20]]}]},
    "shooting": {"length": 0.2, "loop": true, "tracks": [
                  {"part": "arm", "property": "rotation", "interpolation": "smooth", "keys": [[0, 0], [0.2, 40]]},
                  {"part": "arm", "property": "position", "keys": [[0, [0, 0]], [0.2, [-0.2, 0.1]]]}]},
    "walking":  {"length": 0.8, "loop": true, "tracks": [
                  {"part": "arm", "property": "scale", "interpolation": "step", "keys": [[0, [1, 1]], [0.4, [2, 0.5]]]}]},
    "throwing": {"length": 0.2, "loop": false, "tracks": [
                  {"part": "root", "property": "color", "keys": [[0, [1, 1, 1, 1]], [0.2, [1, 0, 0, 0.5]]]},
                  {"part": "arm", "property": "sprite", "keys": [[0, "ball.svg"], [0.1, "crate.svg"]]}]},
    "fire":     {"length": 0.5, "loop": true},
    "hold":     {"length": 0.5, "loop": true}
  },
  "transitions": [
    {"from": "*", "to": "shooting", "when": [{"param": "AnimationState", "equals": 1}]},
    {"from": "*", "to": "walking",  "when": [{"param": "AnimationState", "equals": 2}]},
    {"from": "*", "to": "idle",     "when": [{"param": "AnimationState", "equals": 3}]},
    {"from": "throwing", "to": "idle", "exitAtEnd": true}
  ]
})";

class AnimatorTest : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        _oldAssets = engine::Paths::AssetDir();
        engine::Paths::SetAssetDir(std::string(LASTLINE_SOURCE_DIR) + "/tests/engine/render/fixtures");
        set = AnimationSet::Parse(kAnims, "sprites/test/anims.json");
        ASSERT_TRUE(set);
        character = world->CreateObject("character");
        auto* root = world->CreateObject("root", character);
        arm = world->CreateObject("arm", root);
        arm->transform().SetLocalRotation(10);
        arm->transform().SetLocalPosition({0.5f, 1, 0});
        armRenderer = arm->AddComponent<engine::SpriteRenderer>();
        bodyRenderer = root->AddComponent<engine::SpriteRenderer>();
        animator = character->AddComponent<Animator>();
        animator->SetAnimations(set.get());
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::Paths::SetAssetDir(_oldAssets);
    }
    float ArmRotation() const { return arm->transform().localRotation(); }

    std::unique_ptr<AnimationSet> set;
    engine::GameObject* character = nullptr;
    engine::GameObject* arm = nullptr;
    engine::SpriteRenderer* armRenderer = nullptr;
    engine::SpriteRenderer* bodyRenderer = nullptr;
    Animator* animator = nullptr;

private:
    std::string _oldAssets;
};

TEST_F(AnimatorTest, ParametersDriveTransitionsEveryFrame) {
    EXPECT_EQ(animator->currentState(), "idle");
    // The gun's pair, added in code.
    animator->AddTransition({"*", "fire", {{"isShooting", engine::AnimCondition::Op::IsTrue, 0}}, false});
    animator->AddTransition({"fire", "hold", {{"isShooting", engine::AnimCondition::Op::IsFalse, 0}}, false});
    struct Case {
        int animationState;
        bool shooting;
        const char* expected;
    };
    const Case cases[] = {
        {0, false, "idle"}, {1, false, "shooting"}, {1, false, "shooting"}, {2, false, "walking"},
        {3, false, "idle"}, {0, true, "fire"},      {0, true, "fire"},      {0, false, "hold"},
    };
    for (const Case& c : cases) {
        animator->SetInteger("AnimationState", c.animationState);
        animator->SetBool("isShooting", c.shooting);
        Step();
        EXPECT_EQ(animator->currentState(), c.expected) << c.animationState << " " << c.shooting;
    }
    // A transition to the state already playing does not restart it.
    animator->SetInteger("AnimationState", 1);
    Step();
    float before = animator->normalizedTime();
    Step(3);
    EXPECT_GT(animator->normalizedTime(), before);

    // A one-shot goes back to idle at its end, and holds nothing of its pose afterwards.
    animator->SetInteger("AnimationState", 0);
    animator->Play("throwing", -1, 0);
    Step(6);  // 0.1 s
    EXPECT_EQ(animator->currentState(), "throwing");
    Step(7);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_EQ(bodyRenderer->color, engine::Color::white());
}

TEST_F(AnimatorTest, TracksAreOffsetsFromTheRestPose) {
    struct Case {
        const char* state = "";
        float normalized = 0;
        float rotation = 0;
        engine::Vector3 position, scale;
    };
    const Case cases[] = {
        {"idle", 0.5f, 10 + 10, {0.5f, 1, 0}, {1, 1, 1}},                        // linear
        {"shooting", 0.25f, 10 + 40 * 0.15625f, {0.45f, 1.025f, 0}, {1, 1, 1}},  // smooth: u^2 (3 - 2u)
        {"walking", 0.49f, 10, {0.5f, 1, 0}, {1, 1, 1}},                         // step: the earlier key
        {"walking", 0.5f, 10, {0.5f, 1, 0}, {2, 0.5f, 1}},
        {"idle", 1.25f, 10 + 5, {0.5f, 1, 0}, {1, 1, 1}},  // a loop wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.normalized));
        animator->Play(c.state, -1, c.normalized);
        EXPECT_NEAR(ArmRotation(), c.rotation, 1e-3f);
        EXPECT_NEAR(arm->transform().localPosition().x, c.position.x, 1e-4f);
        EXPECT_NEAR(arm->transform().localPosition().y, c.position.y, 1e-4f);
        EXPECT_NEAR(arm->transform().localScale().x, c.scale.x, 1e-5f);
        EXPECT_NEAR(arm->transform().localScale().y, c.scale.y, 1e-5f);
    }
    // Playing another state resets what the last one moved.
    animator->Play("shooting", -1, 0.5f);
    animator->Play("walking", -1, 0);
    EXPECT_FLOAT_EQ(ArmRotation(), 10);
    EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 0.5f);
}

// A character that walks moves its own transform; starting a clip must not pull it (or a part no clip animates)
// back to where the animator first bound, only the parts the clips animate go back to rest.
TEST_F(AnimatorTest, StartingAClipLeavesWhatNoTrackAnimatesWhereTheGamePutIt) {
    animator->Play("shooting", -1, 0.5f);
    character->transform().SetPosition({4, -2, -2});
    character->transform().SetLocalScale({1.5f, 1.5f, 1});
    engine::Transform& root = arm->transform().parent()->gameObject().transform();
    root.SetLocalRotation(30);
    for (const char* state : {"walking", "idle", "shooting"}) {
        SCOPED_TRACE(state);
        animator->Play(state, -1, 0);
        animator->Advance(0.1f);
        EXPECT_EQ(character->transform().position().x, 4.0f);
        EXPECT_EQ(character->transform().position().y, -2.0f);
        EXPECT_EQ(character->transform().localScale().x, 1.5f);
        EXPECT_EQ(root.localRotation(), 30.0f);
    }
    animator->Play("walking", -1, 0);
    EXPECT_FLOAT_EQ(ArmRotation(), 10) << "the arm, which the clips animate, is back at rest";
}

TEST_F(AnimatorTest, ColourIsInheritedAndSpritesSwap) {
    animator->Play("throwing", -1, 0.5f);
    // root's colour track tints the child arm as well.
    for (auto* r : {armRenderer, bodyRenderer}) {
        EXPECT_NEAR(r->color.g, 0.5f, 1e-4f);
        EXPECT_NEAR(r->color.a, 0.75f, 1e-4f);
    }
    ASSERT_NE(armRenderer->sprite, nullptr);
    EXPECT_EQ(armRenderer->sprite->name, "sprites/test/crate.svg");  // at 0.1 s the second key holds
    animator->Play("throwing", -1, 0.25f);
    EXPECT_EQ(armRenderer->sprite->name, "sprites/test/ball.svg");
    // A one-shot holds its last pose.
    animator->Play("throwing", -1, 3);
    EXPECT_TRUE(animator->finished());
    EXPECT_NEAR(bodyRenderer->color.a, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, PlayOnAnInactiveAnimatorWaitsUntilItIsActive) {
    character->SetActive(false);
    animator->Play("walking", -1, 0.5f);
    EXPECT_EQ(animator->currentState(), "idle");  // nothing happens while inactive
    Step(10);
    character->SetActive(true);
    EXPECT_EQ(animator->currentState(), "walking");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(arm->transform().localScale().x, 2);  // the pose shows at once, not a frame late

    // Without a pending Play, becoming active again restarts the default state (a pooled zombie).
    character->SetActive(false);
    character->SetActive(true);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);

    // Pending Play also waits for the animations themselves.
    auto* late = world->CreateObject("late")->AddComponent<Animator>();
    late->Play("walking");
    late->SetAnimations(set.get());
    EXPECT_EQ(late->currentState(), "walking");
}

TEST_F(AnimatorTest, APartTheGameDestroysIsLeftAlone) {
    animator->Play("throwing", -1, 0);  // touches the arm's sprite and every renderer's colour
    engine::Destroy(arm);
    Step(3);  // the arm is gone at the end of the first frame; the clip goes on without it
    EXPECT_EQ(animator->currentState(), "throwing");
    EXPECT_LT(bodyRenderer->color.g, 1);
    animator->Play("idle", -1, 0);  // resetting the pose skips the missing part too
    EXPECT_EQ(bodyRenderer->color, engine::Color::white());
}

TEST_F(AnimatorTest, RunsOnScaledTimeTimesItsSpeed) {
    Step(30);  // 0.5 s
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-3f);
    animator->speed = 2;
    Step(15);  // 0.25 s at double speed
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-3f);
    engine::Time::SetTimeScale(0);
    Step(30);
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-3f);
    engine::Time::SetTimeScale(1);
    animator->speed = 0;  // frozen
    Step(30);
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-3f);
}

TEST(AnimationFiles, MalformedClipsAreRejectedNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"states": {}})", "states"},
        {R"({"states": {"a": {"loop": true}}})", "states.a.length"},
        {R"({"states": {"a": {"length": 0}}})", "states.a.length"},
        {R"({"states": {"a": {"length": 1, "tracks": [{"part": "x", "property": "wobble", "keys": [[0, 1]]}]}}})",
         "states.a.tracks[0].property"},
        {R"({"states": {"a": {"length": 1, "tracks": [{"part": "x", "property": "position", "keys": [[0, 1]]}]}}})",
         "states.a.tracks[0].keys[0][1]"},
        {R"({"states": {"a": {"length": 1, "tracks": [{"part": "x", "property": "rotation", "keys": [[0.5, 1], [0.2, 2]]}]}}})",
         "states.a.tracks[0].keys[1][0]"},
        {R"({"states": {"a": {"length": 1, "tracks": [{"part": "x", "property": "rotation", "keys": [[2, 1]]}]}}})",
         "states.a.tracks[0].keys[0][0]"},
        {R"({"default": "b", "states": {"a": {"length": 1}}})", "default"},
        {R"({"states": {"a": {"length": 1}}, "transitions": [{"from": "*", "to": "c"}]})", "transitions[0].to"},
        {R"({"states": {"a": {"length": 1}}, "transitions": [{"from": "*", "to": "a", "when": [{"param": "p"}]}]})",
         "transitions[0].when[0]"},
        {R"({"states": {"a": {"length": 7200}}})", "states.a.length"},
        {R"({"states": {"a": {"length": 1e39}}})", "states.a.length"},
        {R"({"format": 2, "states": {"a": {"length": 1}}})", "format"},
        {R"({"format": "1", "states": {"a": {"length": 1}}})", "format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LogCapture log;
        EXPECT_EQ(AnimationSet::Parse(c.json, "bad/anims.json"), nullptr);
        EXPECT_TRUE(log.Contains({"bad/anims.json", c.field})) << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
}

// Lists longer than any real file are refused before they are walked, naming the list.
std::string LongList(size_t n, const std::string& item) {
    std::string out = "[";
    for (size_t i = 0; i < n; ++i)
        out += (i ? "," : "") + item;
    return out + "]";
}

TEST(AnimationFiles, TracksMustAnimateThePartsOfTheRigAndListsAreBounded) {
    const auto rig = engine::RigData::Parse(R"({"parts": [{"name": "root"}, {"name": "arm", "parent": "root"}]})",
                                            "zombie/rig.json");
    ASSERT_NE(rig, nullptr);
    const std::string armTrack = R"({"states": {"a": {"length": 1, "tracks": [{"part": "arm", "property": "rotation",
                                    "keys": [[0, 1]]}]}}})";
    EXPECT_NE(AnimationSet::Parse(armTrack, "zombie/anims.json", rig.get()), nullptr);
    {
        engine::LogCapture log;
        EXPECT_EQ(AnimationSet::Parse(R"({"states": {"a": {"length": 1, "tracks": [{"part": "leg",
                      "property": "rotation", "keys": [[0, 1]]}]}}})",
                                      "zombie/anims.json", rig.get()),
                  nullptr);
        EXPECT_TRUE(log.Contains({"zombie/anims.json", "states.a.tracks[0].part", "no part named 'leg'"}));
    }
    const struct {
        std::string json;
        const char* field;
    } cases[] = {
        {R"({"states": {"a": {"length": 1, "tracks": [{"part": "arm", "property": "rotation", "keys": )" +
             LongList(engine::kMaxJsonListLength + 1, "[0, 1]") + "}]}}}",
         "states.a.tracks[0].keys"},
        {R"({"states": {"a": {"length": 1, "tracks": )" +
             LongList(engine::kMaxJsonListLength + 1, R"({"part": "arm", "property": "rotation", "keys": [[0, 1]]})") +
             "}}}",
         "states.a.tracks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        engine::LogCapture log;
        EXPECT_EQ(AnimationSet::Parse(c.json, "zombie/anims.json", rig.get()), nullptr);
        EXPECT_TRUE(log.Contains({"zombie/anims.json", c.field, "more than 4096 entries"}));
    }
}

TEST(RigFiles, MalformedRigsAreRejectedNamingTheField) {
    std::string manyParts = R"([{"name": "root"})";
    for (size_t i = 0; i < engine::kMaxJsonListLength; ++i)
        manyParts += R"(, {"name": "p)" + std::to_string(i) + R"(", "parent": "root"})";
    manyParts += "]";
    const struct {
        std::string json;
        const char* field;
    } cases[] = {
        {R"({"pixelsPerUnit": 0, "parts": [{"name": "root"}]})", "pixelsPerUnit"},
        {R"({"pixelsPerUnit": -100, "parts": [{"name": "root"}]})", "pixelsPerUnit"},
        {R"({"pixelsPerUnit": 1e39, "parts": [{"name": "root"}]})", "pixelsPerUnit"},
        {R"({"format": 7, "parts": [{"name": "root"}]})", "format"},
        {R"({"parts": [{"name": "root"}, {"name": "arm", "parent": "leg"}]})", "parts[1].parent"},
        {R"({"parts": [{"name": "root"}, {"name": "root"}]})", "parts[1].name"},
        {R"({"parts": )" + manyParts + "}", "parts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        engine::LogCapture log;
        EXPECT_EQ(engine::RigData::Parse(c.json, "bad/rig.json"), nullptr);
        EXPECT_TRUE(log.Contains({"bad/rig.json", c.field})) << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
    // Exactly at the bound a rig still loads: the limit refuses only what no artist writes.
    std::string atLimit = R"([{"name": "root"})";
    for (size_t i = 1; i < engine::kMaxJsonListLength; ++i)
        atLimit += R"(, {"name": "p)" + std::to_string(i) + R"(", "parent": "root"})";
    EXPECT_NE(engine::RigData::Parse(R"({"parts": )" + atLimit + "]}", "big/rig.json"), nullptr);
}

// The soldier from the game's assets: its rig builds, its parts draw in the rig's order and its states move them.
class SoldierTest : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        _oldAssets = engine::Paths::AssetDir();
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);  // the build's asset folder, whatever the environment
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::Paths::SetAssetDir(_oldAssets);
    }

private:
    std::string _oldAssets;
};

TEST_F(SoldierTest, TheSoldierRigBuildsAndWalks) {
    auto* soldier = world->CreateObject("soldier");
    engine::Rig* rig = engine::Rig::Build(*soldier, "sprites/characters/soldier", 5);
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->Part("leg_front"), nullptr);
    ASSERT_NE(rig->Slot("gun"), nullptr);
    EXPECT_FALSE(rig->Part("arm_throw")->gameObject().activeSelf());  // hidden until the game shows it
    EXPECT_NE(rig->PartRenderer("head")->sprite, nullptr);
    auto* anim = soldier->AddComponent<Animator>();
    ASSERT_TRUE(anim->Load("sprites/characters/soldier/anims"));
    EXPECT_EQ(anim->currentState(), "idle");
    float rest = rig->Part("leg_front")->localRotation();
    anim->Play("walking", -1, 0);
    EXPECT_NEAR(rig->Part("leg_front")->localRotation(), rest + 18, 1e-3f);  // the stride's first key
    Step();
    // Parts are drawn by the rig's order within the character: the back leg before the torso, the front arm after.
    std::vector<int> subOrders;
    for (const char* part : {"leg_back", "torso", "head", "arm_front"})
        subOrders.push_back(rig->PartRenderer(part)->subOrder);
    EXPECT_TRUE(std::is_sorted(subOrders.begin(), subOrders.end()));
    EXPECT_EQ(recorder->quads, 6);  // six visible parts with sprites; the throwing arm and empty slots draw nothing
}

}  // namespace
