// The camera's viewport at every window shape (the picture stays 16:9 with bars) and its screen<->world
// conversion, which taps and the HUD both rely on.
#include <gtest/gtest.h>

#include "support/RenderFixture.hpp"

namespace {

using engine::Camera;
using engine::RectF;
using engine::Vector2;
using engine::Vector3;

struct WindowCase {
    const char* name = "";
    Vector2 window;
    RectF pixels;      // the camera's viewport in window pixels, y down
    RectF normalised;  // LetterboxRect, bottom-left origin
};

const WindowCase kWindows[] = {
    {"16:9", {1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1, 1}},
    {"4:3", {1024, 768}, {0, 96, 1024, 576}, {0, 0.125f, 1, 0.75f}},
    {"21:9", {2560, 1080}, {320, 0, 1920, 1080}, {0.125f, 0, 0.75f, 1}},
    {"9:16", {1080, 1920}, {0, 656, 1080, 608}, {0, 0.341796875f, 1, 0.31640625f}},
};

void ExpectRect(const RectF& got, const RectF& want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.w, want.w, tol);
    EXPECT_NEAR(got.h, want.h, tol);
}

class CameraTest : public testing_support::RenderTest {};

TEST_F(CameraTest, ViewportKeepsSixteenByNineAtEveryWindowShape) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        camera->rect = {0, 0, 1, 1};
        ExpectRect(camera->PixelRect(c.window), c.pixels, 0.01f);
        ExpectRect(Camera::LetterboxRect(c.window), c.normalised, 1e-5f);
        // The game's own letterbox arithmetic writes the same rectangle into rect: no second bar appears.
        camera->rect = Camera::LetterboxRect(c.window);
        ExpectRect(camera->PixelRect(c.window), c.pixels, 1.01f);
        EXPECT_NEAR(camera->HalfWidth(c.window), 9.6f, 0.02f);
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        cameraObject->transform().SetPosition({0, 0, -10});
        const RectF& vp = c.pixels;
        // The viewport's corners are the view's corners, whatever the bars.
        Vector3 topLeft = camera->ScreenToWorldPoint({vp.x, vp.y, 0}, c.window);
        Vector3 bottomRight = camera->ScreenToWorldPoint({vp.x + vp.w, vp.y + vp.h, 0}, c.window);
        EXPECT_NEAR(topLeft.x, -9.6f, 0.02f);
        EXPECT_NEAR(topLeft.y, 5.4f, 0.02f);
        EXPECT_NEAR(bottomRight.x, 9.6f, 0.02f);
        EXPECT_NEAR(bottomRight.y, -5.4f, 0.02f);
        EXPECT_FLOAT_EQ(topLeft.z, -10);

        // A moved camera: a world point goes to the screen and back unchanged.
        cameraObject->transform().SetPosition({3, -1.5f, -10});
        Vector3 p{-6, 2.25f, 0};
        Vector3 s = camera->WorldToScreenPoint(p, c.window);
        EXPECT_NEAR(s.z, 10, 1e-4f);
        Vector3 back = camera->ScreenToWorldPoint({s.x, s.y, 0}, c.window);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // The home strip's edge: 360 px at 1080p is world x = -6, at 100 px per unit.
    cameraObject->transform().SetPosition({0, 0, -10});
    EXPECT_NEAR(camera->ScreenToWorldPoint({360, 540, 0}, {1920, 1080}).x, -6, 1e-4f);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit({1920, 1080}), 100);
}

TEST_F(CameraTest, MainIsTheTaggedCameraAndPassesFollowDepth) {
    auto* other = world->CreateObject("Overlay Camera")->AddComponent<Camera>();
    other->depth = -1;
    EXPECT_EQ(Camera::main(), camera);
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], other);
    cameraObject->SetActive(false);
    EXPECT_EQ(Camera::main(), other);  // untagged, but the only one left
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
