// The shared draw queue: order, then larger z first, then submission; culling against the camera; the overlay
// pass for screen-space canvases; where a sprite lands on screen; and frames that are not drawn.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "support/RenderFixture.hpp"

namespace {

using engine::Vector3;

class DrawQueueTest : public testing_support::RenderTest {};

TEST_F(DrawQueueTest, SortsByOrderThenLargerZFirstThenSubmission) {
    engine::Sprite s = MakeSprite();
    struct Case {
        int id, order;
        float z;
    };
    // Submission order is the order of enabling, which is the order below.
    const Case cases[] = {
        {1, 0, 0}, {2, 0, 2}, {3, -5, 0}, {4, 0, 2}, {5, 3, -1}, {6, 0, -2}, {7, 3, 1},
    };
    for (const Case& c : cases)
        AddSprite(&s, {0, 0, c.z}, c.order, c.id);
    Step();
    // order -5: 3; order 0: z 2 (2 then 4, by submission), z 0 (1), z -2 (6); order 3: z 1 (7), z -1 (5).
    EXPECT_EQ(DrawnIds(), (std::vector<int>{3, 2, 4, 1, 6, 7, 5}));
}

TEST_F(DrawQueueTest, LinesAndSpritesShareTheSortingOrderSpace) {
    engine::Sprite s = MakeSprite();
    AddSprite(&s, {0, 0, 0}, 2, 1);
    auto* lineObj = world->CreateObject("beam");
    auto* line = lineObj->AddComponent<engine::LineRenderer>();
    line->points = {{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    line->sortingOrder = 1;
    Step();
    EXPECT_EQ(recorder->triangles, 4);  // two segments, two triangles each
    EXPECT_EQ(recorder->sequence, "tq");
    line->sortingOrder = 3;
    Step();
    EXPECT_EQ(recorder->sequence, "qt");
    line->material.color.a = 0;  // a fully transparent material draws nothing
    Step();
    EXPECT_EQ(recorder->triangles, 0);
}

TEST_F(DrawQueueTest, CullsWhatTheCameraCannotSee) {
    engine::Sprite s = MakeSprite();           // 1 x 1 units, centred
    engine::Sprite bar = MakeSprite(400, 20);  // 4 x 0.2 units
    struct Case {
        const char* name = "";
        engine::Sprite* sprite = nullptr;
        Vector3 pos;
        float rotation = 0;
        bool drawn = false;
    };
    const Case cases[] = {
        {"centre", &s, {0, 0, 0}, 0, true},
        {"far right", &s, {20, 0, 0}, 0, false},
        {"just past the right edge", &s, {10.11f, 0, 0}, 0, false},
        {"overlapping the right edge", &s, {9.9f, 0, 0}, 0, true},
        {"above the top", &s, {0, 6.2f, 0}, 0, false},
        {"flat bar below the bottom", &bar, {0, -5.7f, 0}, 0, false},
        {"the same bar turned upright reaches in", &bar, {0, -5.7f, 0}, 90, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        auto* r = AddSprite(c.sprite, c.pos, 0, id++);
        r->transform().SetRotation(c.rotation);
    }
    Step();
    std::vector<int> drawn = DrawnIds();
    id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = std::find(drawn.begin(), drawn.end(), id++) != drawn.end();
        EXPECT_EQ(found, c.drawn);
    }
    EXPECT_EQ(graphics->lastFrame().culled, 4);

    // Moving the camera changes what is seen.
    cameraObject->transform().SetPosition({25, 0, -10});
    Step();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2}));
}

TEST_F(DrawQueueTest, PlacesASpriteByItsPivotRotationScaleAndFlip) {
    engine::Sprite s = MakeSprite(200, 100);  // 2 x 1 units
    s.pivot = {0, 100};                       // bottom-left corner (the feet)
    auto* r = AddSprite(&s, {1, -1, 0}, 0, 1);
    Step();
    ASSERT_EQ(recorder->recorded.size(), 1u);
    const engine::ScreenQuad& q = recorder->recorded[0];
    // World (1,-1) is screen (1060, 640); the sprite rises 100 px above its feet and runs 200 px right.
    EXPECT_FLOAT_EQ(q.dest.x, 1060);
    EXPECT_FLOAT_EQ(q.dest.y, 540);
    EXPECT_FLOAT_EQ(q.dest.w, 200);
    EXPECT_FLOAT_EQ(q.dest.h, 100);
    EXPECT_FLOAT_EQ(q.center.x, 0);
    EXPECT_FLOAT_EQ(q.center.y, 100);
    EXPECT_FLOAT_EQ(q.angle, 0);

    // Turned 30 degrees counter-clockwise in the world is -30 in SDL's clockwise sense; a mirrored sprite
    // mirrors about its pivot, so the feet stay where they were and the body extends to the left.
    r->transform().SetRotation(30);
    r->transform().SetLocalScale({-2, 1, 1});
    Step();
    const engine::ScreenQuad& m = recorder->recorded[0];
    EXPECT_FLOAT_EQ(m.angle, -30);
    EXPECT_TRUE(m.flipX);
    EXPECT_FLOAT_EQ(m.dest.w, 400);
    EXPECT_FLOAT_EQ(m.dest.x + m.center.x, 1060);
    EXPECT_FLOAT_EQ(m.dest.y + m.center.y, 640);
    EXPECT_FLOAT_EQ(m.center.x, 400);
}

// A stand-in for a UI canvas: screen-space quads in the overlay pass, camera-space ones in camera passes.
class TestCanvas : public engine::Renderer2D {
public:
    bool screenSpace = true;
    bool overlay() const override { return screenSpace; }
    void Submit(engine::DrawList& list) override {
        ++submits;
        engine::Quad q;
        q.space = screenSpace ? engine::Space::Screen : engine::Space::World;
        q.position = screenSpace ? engine::Vector2{100, 50} : engine::Vector2{0, 0};
        q.size = screenSpace ? engine::Vector2{200, 100} : engine::Vector2{2, 1};
        q.pivot = {0, 1};  // top-left
        q.color = {9 / 255.0f, 1, 1, 1};
        q.sortingOrder = sortingOrder;
        q.clip = engine::RectF{0, 0, 150, 1000};
        list.Add(q);
    }
    int submits = 0;
};

TEST_F(DrawQueueTest, ScreenCanvasesDrawInTheOverlayPassAfterEveryCamera) {
    engine::Sprite s = MakeSprite();
    AddSprite(&s, {0, 0, 0}, 1000, 1);  // a huge sorting order does not lift a world sprite over the overlay
    auto* canvas = world->CreateObject("canvas")->AddComponent<TestCanvas>();
    canvas->sortingOrder = -1000;
    Step();
    EXPECT_EQ(canvas->submits, 1);  // asked in the overlay pass only
    EXPECT_EQ(recorder->passes, 2);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 9}));
    const engine::ScreenQuad& q = recorder->recorded[1];
    EXPECT_FLOAT_EQ(q.dest.x, 100);
    EXPECT_FLOAT_EQ(q.dest.y, 50);

    // A camera-space canvas sorts with the sprites by its order.
    canvas->screenSpace = false;
    canvas->SetEnabled(false);
    canvas->SetEnabled(true);
    Step();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{9, 1}));
    EXPECT_FLOAT_EQ(recorder->recorded[0].dest.x, 960);
    EXPECT_FLOAT_EQ(recorder->recorded[0].dest.y, 540);
}

TEST_F(DrawQueueTest, DisabledAndInactiveRenderersDrawNothing) {
    engine::Sprite s = MakeSprite();
    auto* a = AddSprite(&s, {0, 0, 0}, 0, 1);
    auto* b = AddSprite(&s, {0, 0, 0}, 0, 2);
    AddSprite(&s, {0, 0, 0}, 0, 3);
    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    Step();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{3}));
    b->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{3, 2}));  // re-enabled renderers submit after the ones already there
    camera->SetEnabled(false);
    Step();
    EXPECT_TRUE(recorder->recorded.empty());
}

TEST_F(DrawQueueTest, AFrameNotDrawnSubmitsNothingButCanvasesStillFollowTheirCamera) {
    engine::Sprite s = MakeSprite();
    AddSprite(&s, {0, 0, 0}, 0, 1);
    auto* counted = world->CreateObject("canvas")->AddComponent<TestCanvas>();
    engine::Canvas* inCamera =
        engine::CreateCanvas(*world, "popups", 10, engine::Canvas::RenderMode::CameraSpace, camera);
    Step();
    ASSERT_EQ(recorder->quads, 2);

    graphics->SetDrawing(false);
    recorder->BeginFrame();  // forget the drawn frame's counts
    const int submits = counted->submits, frames = recorder->frames;
    cameraObject->transform().SetPosition({4, -2, -10});
    Step();
    EXPECT_EQ(recorder->passes, 0);
    EXPECT_EQ(recorder->quads, 0);
    EXPECT_EQ(recorder->frames, frames);
    EXPECT_EQ(counted->submits, submits);
    EXPECT_FLOAT_EQ(inCamera->transform().position().x, 4);  // placed as its pass would have placed it
    EXPECT_FLOAT_EQ(inCamera->transform().position().y, -2);

    graphics->SetDrawing(true);
    Step();
    EXPECT_EQ(recorder->quads, 2);
}

}  // namespace
