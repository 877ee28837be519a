// Rect layout: anchors, pivot, anchored position and size against the parent's rect, and how layout stays
// tied to the transform that game code moves.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/render/Camera.hpp"

using namespace engine;

namespace {

class Layout : public testing_support::UiTest {};

struct Case {
    const char* name = "";
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Vector2 expectMin, expectMax;  // canvas corners; the parent is 400x200, centred on the canvas
};

TEST_F(Layout, AnchorsAndPivotTable) {
    Canvas* canvas = MakeCanvas();
    GameObject* parent = Element(&canvas->gameObject(), "panel", {0, 0}, {400, 200});
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-190, -80}, {-90, -30}},
        {"stretched with insets", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-190, -80}, {190, 80}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {145, 45}, {195, 95}},
        {"top band", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 30}, {-200, 70}, {200, 100}},
        {"pivot off centre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {80, 40}, {0, -40}, {80, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = world->CreateObject(c.name, parent);
        RectTransform& rt = RectOf(*go);
        rt.Set(c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        Vector2 corners[4];
        rt.GetCanvasCorners(corners);
        EXPECT_NEAR(corners[0].x, c.expectMin.x, 1e-3f) << c.name;
        EXPECT_NEAR(corners[0].y, c.expectMin.y, 1e-3f) << c.name;
        EXPECT_NEAR(corners[2].x, c.expectMax.x, 1e-3f) << c.name;
        EXPECT_NEAR(corners[2].y, c.expectMax.y, 1e-3f) << c.name;
        EXPECT_NEAR(rt.anchoredPosition().x, c.pos.x, 1e-3f) << c.name;
        EXPECT_NEAR(rt.anchoredPosition().y, c.pos.y, 1e-3f) << c.name;
    }
}

TEST_F(Layout, ResizingAParentKeepsChildrenOnTheirAnchors) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = Element(&canvas->gameObject(), "panel", {0, 0}, {400, 200});
    GameObject* close = world->CreateObject("close", panel);
    RectOf(*close).Set({1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50});
    GameObject* fill = world->CreateObject("fill", panel);
    RectOf(*fill).Stretch(10, 10, 10, 10);

    RectOf(*panel).SetSizeDelta({600, 300});
    Vector2 c[4];
    RectOf(*close).GetCanvasCorners(c);
    EXPECT_NEAR(c[2].x, 295, 1e-3f);
    EXPECT_NEAR(c[2].y, 145, 1e-3f);
    EXPECT_NEAR(RectOf(*close).anchoredPosition().x, -5, 1e-3f);
    EXPECT_NEAR(RectOf(*fill).rect().width, 580, 1e-3f);
    EXPECT_NEAR(RectOf(*fill).rect().height, 280, 1e-3f);
}

TEST_F(Layout, ElementsBuiltUnderASleepingCanvasLayOutAgainstIt) {
    // A scene builder's objects wake only when the build closes; layout must not wait for that.
    world->BeginBuild();
    GameObject* root = world->CreateObject("SceneCanvas");
    root->AddComponent<Canvas>();
    GameObject* coins = world->CreateObject("coins", root);
    RectOf(*coins).Set({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 60});
    GameObject* cover = world->CreateObject("cover", root);
    RectOf(*cover).Stretch();
    world->EndBuild();
    Step();
    Vector2 c[4];
    RectOf(*coins).GetCanvasCorners(c);
    EXPECT_NEAR(c[2].x, 960 - 20, 1e-3f);
    EXPECT_NEAR(c[2].y, 540 - 20, 1e-3f);
    EXPECT_NEAR(RectOf(*cover).rect().width, 1920, 1e-3f);
    EXPECT_EQ(HitName({0, 0}), "");
    cover->AddComponent<Image>();
    EXPECT_EQ(HitName({0, 0}), "cover");
}

TEST_F(Layout, UiTransformsHaveWorldPositionsAtOneHundredUnitsPerWorldUnit) {
    Canvas* canvas = MakeCanvas();
    GameObject* tab = Element(&canvas->gameObject(), "tab", {300, -200}, {120, 60});
    Vector3 world = tab->transform().position();
    EXPECT_NEAR(world.x, 3.0f, 1e-4f);
    EXPECT_NEAR(world.y, -2.0f, 1e-4f);

    tab->transform().Translate({0, 0.15f, 0});
    EXPECT_NEAR(RectOf(*tab).anchoredPosition().y, -185, 1e-3f);
    Vector3 corners[4];
    RectOf(*tab).GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 2.4f, 1e-4f);
    EXPECT_NEAR(corners[2].y, -1.85f + 0.3f, 1e-4f);
}

TEST_F(Layout, CanvasFitsItsViewportAndWidensForOtherShapes) {
    Canvas* canvas = MakeCanvas();
    Input::SetScreenSize(1280, 720);
    canvas->UpdatePlacement();
    EXPECT_NEAR(canvas->scaleFactor(), 1280.0f / 1920.0f, 1e-5f);
    EXPECT_NEAR(canvas->rootRect().width, 1920, 1e-2f);
    // A 4:3 window keeps the 1920 width and grows the canvas taller, so stretched covers still fill it.
    Input::SetScreenSize(1024, 768);
    canvas->UpdatePlacement();
    EXPECT_NEAR(canvas->rootRect().width, 1920, 1e-2f);
    EXPECT_NEAR(canvas->rootRect().height, 1440, 1e-2f);
    Vector2 p = canvas->ScreenToCanvas({512, 384});
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-3f);
    Input::SetScreenSize(1920, 1080);
}

}  // namespace

namespace {

class CameraSpace : public testing_support::UiTest {};

TEST_F(CameraSpace, ACanvasInACamerasPlaneFollowsItsViewportAndPosition) {
    Input::SetScreenSize(2400, 1080);  // wider than 16:9: the camera's view has bars at the sides
    GameObject* camObj = world->CreateObject("Main Camera");
    camObj->transform().SetPosition({3, 2, -10});
    auto* cam = camObj->AddComponent<Camera>();
    Canvas* inCamera = CreateCanvas(*world, "popups", 10, Canvas::RenderMode::CameraSpace, cam);
    Canvas* overlay = MakeCanvas(0, "overlay");
    for (Canvas* c : {inCamera, overlay}) {
        GameObject* go = world->CreateObject("edge", &c->gameObject());
        RectOf(*go).Set({0, .5f}, {0, .5f}, {0, .5f}, {50, 0}, {100, 100});
        go->AddComponent<Image>();
    }
    Step();
    // The camera's canvas starts at the camera's viewport; the overlay at the window's edge.
    Vector2 c[4];
    RectOf(inCamera->transform().GetChild(0)->gameObject()).GetCanvasCorners(c);
    EXPECT_NEAR(inCamera->CanvasToScreen(c[0]).x, 240 + 50, 1e-2f);
    RectOf(overlay->transform().GetChild(0)->gameObject()).GetCanvasCorners(c);
    EXPECT_NEAR(overlay->CanvasToScreen(c[0]).x, 50, 1e-2f);
    // Its object sits at the camera, 100 canvas units to the world unit.
    EXPECT_NEAR(inCamera->transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(inCamera->CanvasToWorld({100, -50}).x, 4, 1e-5f);
    EXPECT_NEAR(inCamera->CanvasToWorld({100, -50}).y, 1.5f, 1e-5f);
    // A tap on the camera canvas's element reaches it; the same spot on the overlay is empty.
    EXPECT_EQ(EventSystem::Raycast({300, 540}), inCamera->transform().GetChild(0)->gameObject().GetComponent<Image>());
    EXPECT_EQ(EventSystem::Raycast({60, 540}), overlay->transform().GetChild(0)->gameObject().GetComponent<Image>());
    EXPECT_EQ(EventSystem::Raycast({200, 540}), nullptr);  // in the bar: no camera canvas there
    // A zoomed camera scales its canvas with it.
    cam->orthographicSize = 2.7f;
    Step();
    EXPECT_NEAR(inCamera->CanvasToWorld({100, 0}).x, 3.5f, 1e-5f);
    Input::SetScreenSize(1920, 1080);
}

}  // namespace
