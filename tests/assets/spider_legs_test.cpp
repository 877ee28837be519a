// The spiders' legs as the game builds and plays them. Each leg is a bare part at the hip that the clips turn,
// holding a thigh and a shin: straight pictures that both pivot at the knee. Walking and biting, the two pieces
// must meet at the knee and the thigh must reach back to the hip, or the leg shows a gap or a stump; they are
// drawn far legs, abdomen, near legs, head, each shin right over its own thigh so it covers the knee. Dying, the
// body's squash would pull two pieces apart at the knee, so each thigh shows the whole leg laid back over the hip
// in the leg's own axes and the shin is not drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Paths.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Rig.hpp"
#include "support/RenderFixture.hpp"

namespace {

using engine::Transform;
using engine::Vector3;

// Two and a half authored pixels: under what a player would see as a gap, over how far the round ends of the
// pictures stray from the bar model below.
constexpr float kTolerance = 0.025f;

const char* const kFarLegs[] = {"leg_1_far", "leg_2_far", "leg_3_far", "leg_4_far"};
const char* const kNearLegs[] = {"leg_1", "leg_2", "leg_3", "leg_4"};

float Distance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A leg piece is drawn as a straight bar hanging down the middle of its picture, with round ends as wide as the
// picture: the centre of its upper end (the knee) lies half the width below the top edge, that of its lower end
// half the width above the bottom edge. Where that point is in the world, from the sprite's size and pivot.
Vector3 PieceEnd(const engine::SpriteRenderer& r, bool lower) {
    const engine::Sprite& s = *r.sprite;
    const float x = s.rect.w / 2, y = lower ? s.rect.h - s.rect.w / 2 : s.rect.w / 2;
    return r.transform().TransformPoint({(x - s.pivot.x) / s.pixelsPerUnit, -(y - s.pivot.y) / s.pixelsPerUnit, 0});
}

class SpiderLegsTest : public testing_support::RenderTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        _oldAssets = engine::Paths::AssetDir();
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        folder = std::string("sprites/zombies/") + GetParam();
        spider = world->CreateObject(GetParam());
        rig = engine::Rig::Build(*spider, folder, 10);
        ASSERT_NE(rig, nullptr);
        animator = spider->AddComponent<engine::Animator>();
        ASSERT_TRUE(animator->Load(folder + "/anims"));
        legs.assign(std::begin(kFarLegs), std::end(kFarLegs));
        legs.insert(legs.end(), std::begin(kNearLegs), std::end(kNearLegs));
        for (const std::string& leg : legs) {
            ASSERT_NE(rig->Part(leg), nullptr) << leg;
            for (const char* piece : {"_thigh", "_shin"}) {
                const std::string name = leg + piece;
                ASSERT_NE(rig->PartRenderer(name), nullptr) << name;
                ASSERT_NE(rig->PartRenderer(name)->sprite, nullptr) << name;
                ASSERT_EQ(rig->Part(name)->parent(), rig->Part(leg)) << name;
            }
        }
        for (const char* part : {"abdomen", "head"})
            ASSERT_NE(rig->PartRenderer(part), nullptr) << part;
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::Paths::SetAssetDir(_oldAssets);
    }

    // The parts that draw while the spider walks, each tinted with its index in the red channel (the walk and
    // the bite have no colour tracks) so the recorded frame tells them apart.
    std::vector<std::string> TagDrawnParts() {
        std::vector<std::string> parts{"abdomen", "head"};
        for (const std::string& leg : legs) {
            parts.push_back(leg + "_thigh");
            parts.push_back(leg + "_shin");
        }
        for (size_t i = 0; i < parts.size(); ++i)
            rig->PartRenderer(parts[i])->color = {static_cast<float>(i + 1) / 255.0f, 1, 1, 1};
        return parts;
    }

    std::string folder;
    engine::GameObject* spider = nullptr;
    engine::Rig* rig = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<std::string> legs;  // far ones first

private:
    std::string _oldAssets;
};

TEST_P(SpiderLegsTest, WalkingAndBitingTheLegsStayJoinedAndLayered) {
    const std::vector<std::string> tagged = TagDrawnParts();
    for (const char* state : {"move", "attack"})
        for (float normalized : {0.0f, 0.15f, 0.4f, 0.65f, 0.9f}) {
            SCOPED_TRACE(std::string(state) + " at " + std::to_string(normalized));
            animator->Play(state, -1, normalized);
            Step();
            ASSERT_EQ(animator->currentState(), state);
            for (const std::string& leg : legs) {
                SCOPED_TRACE(leg);
                const auto& thigh = *rig->PartRenderer(leg + "_thigh");
                const auto& shin = *rig->PartRenderer(leg + "_shin");
                // The knee is the shin's pivot: both pictures' upper ends must be on it, the thigh's lower end
                // on the hip.
                const Vector3 knee = shin.transform().position();
                EXPECT_LT(Distance(PieceEnd(thigh, false), knee), kTolerance) << "the thigh parts from the knee";
                EXPECT_LT(Distance(PieceEnd(shin, false), knee), kTolerance) << "the shin parts from the knee";
                EXPECT_LT(Distance(PieceEnd(thigh, true), rig->Part(leg)->position()), kTolerance)
                    << "the thigh does not reach the hip";
            }

            std::vector<std::string> drawn;
            for (int id : DrawnIds()) {
                ASSERT_GE(id, 1);
                ASSERT_LE(id, static_cast<int>(tagged.size()));
                drawn.push_back(tagged[static_cast<size_t>(id - 1)]);
            }
            ASSERT_EQ(drawn.size(), tagged.size()) << "every leg piece, the abdomen and the head are drawn once";
            auto at = [&](const std::string& part) {
                return std::find(drawn.begin(), drawn.end(), part) - drawn.begin();
            };
            for (const char* leg : kFarLegs)
                EXPECT_LT(at(std::string(leg) + "_shin"), at("abdomen")) << leg;
            for (const char* leg : kNearLegs) {
                EXPECT_GT(at(std::string(leg) + "_thigh"), at("abdomen")) << leg;
                EXPECT_LT(at(std::string(leg) + "_shin"), at("head")) << leg;
            }
            for (const std::string& leg : legs)
                EXPECT_EQ(at(leg + "_shin"), at(leg + "_thigh") + 1) << leg;
        }
}

TEST_P(SpiderLegsTest, DyingEachThighShowsTheWholeLegAtTheHipAndTheShinIsGone) {
    const engine::RigData& data = *rig->data();
    // Past 1 the clip holds its last pose, faded out: the pieces must still be in place, though nothing draws.
    for (float normalized : {0.0f, 0.3f, 0.6f, 0.9f, 1.5f}) {
        SCOPED_TRACE("die at " + std::to_string(normalized));
        animator->Play("die", -1, normalized);
        Step();
        for (const std::string& leg : legs) {
            SCOPED_TRACE(leg);
            const Transform& hip = *rig->Part(leg);
            const auto& thigh = *rig->PartRenderer(leg + "_thigh");
            // The same world transform: the leg's origin and axes land where the hip's do.
            for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}})
                EXPECT_LT(Distance(thigh.transform().TransformPoint(p), hip.TransformPoint(p)), 1e-3f)
                    << "local point " << p.x << "," << p.y;
            std::string whole = data.parts[static_cast<size_t>(data.FindPart(leg + "_thigh"))].sprite;
            ASSERT_NE(whole.rfind("/thigh_"), std::string::npos) << whole;
            whole.replace(whole.rfind("/thigh_"), 7, "/leg_");
            ASSERT_NE(thigh.sprite, nullptr);
            EXPECT_EQ(thigh.sprite, engine::LoadSprite(whole)) << "shows " << thigh.sprite->name << ", not " << whole;
            EXPECT_LE(rig->PartRenderer(leg + "_shin")->color.a, 0.0f) << "the shin still shows";
        }
        // The eight whole legs, the abdomen and the head, until the fade has taken them all.
        EXPECT_EQ(recorder->quads, normalized < 1 ? 10 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Spiders, SpiderLegsTest, testing::Values("spdier_blue", "spider_yellow"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
