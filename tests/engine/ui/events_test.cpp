// Hit testing order, pointer ownership between the UI and gameplay, clicks, drags and several fingers.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/ScrollRect.hpp"

using namespace engine;

namespace {

class Events : public testing_support::UiTest {};

TEST_F(Events, HitTestingFollowsSortingOrderThenSiblingsAndSkipsWhatDoesNotBlock) {
    Canvas* hud = MakeCanvas(0, "hud");
    Canvas* popup = MakeCanvas(5, "popup");
    ImageAt(&hud->gameObject(), "hudButton", {0, 0}, {200, 200});
    GameObject* panel = &ImageAt(&popup->gameObject(), "panel", {0, 0}, {100, 100})->gameObject();

    EXPECT_EQ(HitName({0, 0}), "panel");        // the higher canvas first
    EXPECT_EQ(HitName({90, 90}), "hudButton");  // outside the panel, the HUD below

    // Among siblings the last one lies on top; a child lies on its parent.
    ImageAt(panel, "first", {0, 0}, {50, 50});
    GameObject* second = &ImageAt(panel, "second", {0, 0}, {50, 50})->gameObject();
    EXPECT_EQ(HitName({0, 0}), "second");
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(HitName({0, 0}), "first");

    // A label and a decoration that do not block let the pointer through to what lies below.
    Text* label = Element(panel, "label", {0, 0}, {50, 50})->AddComponent<Text>();
    Image* deco = ImageAt(panel, "deco", {0, 0}, {50, 50});
    deco->raycastTarget = false;
    EXPECT_FALSE(label->raycastTarget);
    EXPECT_EQ(HitName({0, 0}), "first");

    // An inactive element, or a disabled graphic, blocks nothing.
    panel->transform().Find("first")->gameObject().SetActive(false);
    EXPECT_EQ(HitName({0, 0}), "second");
    second->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0}), "panel");

    // Closing the popup's canvas uncovers the HUD.
    popup->gameObject().SetActive(false);
    EXPECT_EQ(HitName({0, 0}), "hudButton");
}

TEST_F(Events, AMaskCutsOffWhatLiesOutsideIt) {
    Canvas* canvas = MakeCanvas();
    GameObject* view = &ImageAt(&canvas->gameObject(), "view", {0, 0}, {100, 100})->gameObject();
    view->AddComponent<RectMask>();
    ImageAt(view, "inside", {0, 0}, {40, 40});
    ImageAt(view, "overhang", {0, 50}, {40, 40});  // y 30..70, half outside the view
    EXPECT_EQ(HitName({0, 0}), "inside");
    EXPECT_EQ(HitName({0, 40}), "overhang");  // the part inside the view
    EXPECT_EQ(HitName({0, 60}), "");          // the part the mask hides
}

// A button popping in from nothing covers no point until it grows: at scale 0 it (and what it holds) is hit
// nowhere, not everywhere; half grown, it covers its shrunk rect.
TEST_F(Events, AnElementScaledToNothingIsHitNowhere) {
    Canvas* canvas = MakeCanvas();
    ImageAt(&canvas->gameObject(), "below", {0, 0}, {400, 400});
    GameObject* pop = &ImageAt(&canvas->gameObject(), "pop", {100, 0}, {80, 80})->gameObject();
    ImageAt(pop, "icon", {0, 0}, {40, 40});
    pop->transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(HitName({100, 0}), "below");
    EXPECT_EQ(HitName({-150, 150}), "below");
    pop->transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(HitName({100, 0}), "icon");
    EXPECT_EQ(HitName({118, 0}), "pop");    // inside the half-size rect (±20), outside the icon (±10)
    EXPECT_EQ(HitName({130, 0}), "below");  // inside the full-size rect only
}

TEST_F(Events, APressOnAButtonNeverReachesGameplay) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    ButtonAt(&canvas->gameObject(), "fire", {0, 0}, {100, 100}, &clicks);

    input->Press(Screen(0, 0));
    Step();
    input->Move(Screen(5, 3));
    Step(3);
    input->Release(Screen(5, 3));
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs + probe->held + probe->ups, 0);
    EXPECT_EQ(probe->rawDowns, 1);  // the unfiltered view still sees it (the tutorial reads it there)

    // A tap within one frame as well.
    input->Tap(Screen(0, 0));
    Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(probe->downs + probe->ups, 0);
}

TEST_F(Events, PressesOnEmptySpaceOrPlainPicturesStayGameplays) {
    Canvas* canvas = MakeCanvas();
    ImageAt(&canvas->gameObject(), "backdrop", {0, 0}, {200, 200});
    for (Vector2 where : {Screen(500, 0), Screen(0, 0)}) {
        probe->downs = probe->held = probe->ups = 0;
        input->Press(where);
        Step(2);
        input->Release(where);
        Step();
        EXPECT_EQ(probe->downs, 1);
        EXPECT_EQ(probe->held, 2);
        EXPECT_EQ(probe->ups, 1);
    }
}

TEST_F(Events, AClickNeedsTheReleaseOverThePressedElement) {
    Canvas* canvas = MakeCanvas();
    int a = 0, b = 0;
    ButtonAt(&canvas->gameObject(), "a", {-200, 0}, {100, 100}, &a);
    ButtonAt(&canvas->gameObject(), "b", {200, 0}, {100, 100}, &b);

    input->Press(Screen(-200, 0));
    Step();
    input->Release(Screen(200, 0));  // released over another button
    Step();
    EXPECT_EQ(a + b, 0);

    input->Press(Screen(-200, 0));
    Step();
    input->Move(Screen(0, 0));  // off and back again
    Step();
    input->Release(Screen(-200, 10));
    Step();
    EXPECT_EQ(a, 1);

    input->Press(Screen(0, 0));  // pressed on nothing, released on a button
    Step();
    input->Release(Screen(200, 0));
    Step();
    EXPECT_EQ(b, 0);
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(Events, ButtonsThatAreOffDoNotClickAndListenersCanBeRemoved) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = ButtonAt(&canvas->gameObject(), "b", {0, 0}, {100, 100}, &clicks);
    b->interactable = false;
    input->Tap(Screen(0, 0));
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->downs, 0);  // a greyed-out button still keeps the tap from firing the gun

    // So does a button whose component is switched off.
    b->interactable = true;
    b->SetEnabled(false);
    input->Tap(Screen(0, 0));
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->downs, 0);
    b->SetEnabled(true);

    b->RemoveAllListeners();
    input->Tap(Screen(0, 0));
    Step();
    EXPECT_EQ(clicks, 0);

    // A listener may destroy its own button.
    b->onClick.AddListener([&] {
        ++clicks;
        Destroy(&b->gameObject());
    });
    input->Tap(Screen(0, 0));
    Step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(HitName({0, 0}), "");
}

struct ScrollSetup {
    ScrollRect* scroll;
    RectTransform* content;
    Button* item;
};

ScrollSetup MakeScroll(testing_support::UiTest& t, World& world, Canvas* canvas, int* clicks) {
    GameObject* view = world.CreateObject("view", &canvas->gameObject());
    RectOf(*view).Set({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400});
    view->AddComponent<Image>();
    GameObject* content = world.CreateObject("content", view);
    RectOf(*content).Set({.5f, 1}, {.5f, 1}, {.5f, 1}, {0, 0}, {400, 1200});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = &RectOf(*content);
    scroll->horizontal = false;
    (void)t;
    GameObject* item = world.CreateObject("item", content);
    RectOf(*item).Set({.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -20}, {300, 100});
    item->AddComponent<Image>();
    auto* b = item->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return {scroll, &RectOf(*content), b};
}

TEST_F(Events, AScrollDragCancelsTheClickAWobbleDoesNot) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    ScrollSetup s = MakeScroll(*this, *world, canvas, &clicks);
    // The item's centre: view top 200, item top at -20, 100 tall.
    Vector2 item = Screen(0, 200 - 20 - 50);

    input->Press(item);
    Step();
    input->Move(item + Vector2{2, -4});  // below the drag threshold
    Step();
    input->Release();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(s.content->anchoredPosition().y, 0, 1e-3f);

    input->Press(item);
    Step();
    for (int i = 1; i <= 5; ++i) {
        input->Move(item + Vector2{0, -20.0f * static_cast<float>(i)});  // finger up: content follows up
        Step();
    }
    EXPECT_FALSE(s.item->isPressed());  // the scroll took the press over
    input->Release();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(s.content->anchoredPosition().y, 50);
    EXPECT_EQ(probe->downs + probe->ups, 0);
}

TEST_F(Events, ScrollPositionWheelAndAxisSwitches) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    ScrollSetup s = MakeScroll(*this, *world, canvas, &clicks);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-4f);  // the top is shown
    s.scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(s.content->anchoredPosition().y, 800, 1e-3f);
    s.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(s.content->anchoredPosition().y, 600, 1e-3f);

    // Wheel up shows what is above; it stops at the top.
    input->Move(Screen(0, 0));
    input->Wheel(1);
    Step();
    EXPECT_NEAR(s.content->anchoredPosition().y, 600 - s.scroll->wheelStep, 1e-3f);
    input->Wheel(100);
    Step();
    EXPECT_NEAR(s.content->anchoredPosition().y, 0, 1e-3f);

    // With vertical scrolling off a drag moves nothing (and still cancels nothing it should not).
    s.scroll->vertical = false;
    input->Press(Screen(0, -100));
    Step();
    input->Move(Screen(0, 0));
    Step();
    input->Release();
    Step();
    EXPECT_NEAR(s.content->anchoredPosition().y, 0, 1e-3f);

    // Drags never leave a gap at either end.
    s.scroll->vertical = true;
    input->Press(Screen(0, -100));
    Step();
    for (int i = 1; i <= 10; ++i) {
        input->Move(Screen(0, -100 - 40.0f * static_cast<float>(i)));  // pull the content down past its top
        Step();
    }
    input->Release();
    Step(30);
    EXPECT_NEAR(s.content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(Events, EveryFingerGoesToTheUiFirst) {
    Canvas* canvas = MakeCanvas();
    int left = 0, right = 0;
    ButtonAt(&canvas->gameObject(), "left", {-400, 0}, {100, 100}, &left);
    ButtonAt(&canvas->gameObject(), "right", {400, 0}, {100, 100}, &right);

    input->Press(Screen(-400, 0), 0);  // finger 0 holds a button
    Step();
    input->Press(Screen(0, 300), 1);  // finger 1 aims at the field
    Step();
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(Input::mousePosition(), Screen(0, 300));  // the primary pointer is the free finger
    input->Press(Screen(400, 0), 2);                    // finger 2 on the other button
    Step();
    input->Release(0);
    input->Release(2);
    Step();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(probe->ups, 0);  // the button releases are not gameplay's
    input->Release(1);
    Step();
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(Events, PressedAndHoverLooksAreDrawnNotWritten) {
    Canvas* canvas = MakeCanvas();
    Button* b = ButtonAt(&canvas->gameObject(), "b", {0, 0}, {100, 100}, nullptr);
    Image* img = b->gameObject().GetComponent<Image>();
    img->color = Color::FromHex("#80c0ff");
    Text* label = Element(&b->gameObject(), "label", {0, 0}, {100, 100})->AddComponent<Text>();
    label->text = "Play";

    auto quadOf = [&](const UiDrawContext& ctx) {
        for (const UiDrawCommand& c : ctx.commands)
            if (c.source == img) return c;
        return UiDrawCommand{};
    };
    UiDrawContext rest;
    UiRenderer::Collect(*canvas, rest);

    input->Press(Screen(0, 0));
    Step();
    UiDrawContext pressed;
    UiRenderer::Collect(*canvas, pressed);
    UiDrawCommand r = quadOf(rest), p = quadOf(pressed);
    EXPECT_NEAR(p.corners[0].y - r.corners[0].y, Button::kPressedOffset, 1e-3f);  // 4 px down at 1080p
    EXPECT_LT(p.color.r, r.color.r);
    EXPECT_EQ(img->color, Color::FromHex("#80c0ff"));  // what game code reads is untouched
    EXPECT_EQ(b->transform().localPosition(), Vector3(0, 0, 0));
    // The label moves with the button.
    ASSERT_EQ(pressed.commands.size(), 2u);
    EXPECT_NEAR(pressed.commands[1].corners[0].y - rest.commands[1].corners[0].y, Button::kPressedOffset, 1e-3f);

    input->Release();
    Step();
    UiDrawContext hovered;  // the mouse rests over it
    UiRenderer::Collect(*canvas, hovered);
    EXPECT_TRUE(b->isHovered());
    EXPECT_GT(quadOf(hovered).color.g, r.color.g);
}

TEST_F(Events, DrawingFollowsSiblingOrder) {
    Canvas* canvas = MakeCanvas();
    Image* panel = ImageAt(&canvas->gameObject(), "panel", {0, 0}, {300, 300});
    Image* a = ImageAt(&panel->gameObject(), "a", {0, 0}, {50, 50});
    Image* b = ImageAt(&panel->gameObject(), "b", {0, 0}, {50, 50});
    auto order = [&] {
        UiDrawContext ctx;
        UiRenderer::Collect(*canvas, ctx);
        std::vector<const Graphic*> v;
        v.reserve(ctx.commands.size());
        for (const UiDrawCommand& c : ctx.commands)
            v.push_back(c.source);
        return v;
    };
    EXPECT_EQ(order(), (std::vector<const Graphic*>{panel, a, b}));
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(order(), (std::vector<const Graphic*>{panel, b, a}));
    a->fillAmount = 0.5f;
    a->type = Image::Type::Filled;
    UiDrawContext ctx;
    UiRenderer::Collect(*canvas, ctx);
    EXPECT_NEAR(ctx.commands[2].corners[1].x - ctx.commands[2].corners[0].x, 25, 1e-3f);
    EXPECT_NEAR(ctx.commands[2].uv.width, 0.5f, 1e-6f);
}

}  // namespace

namespace {

class Slicing : public testing_support::UiTest {};

TEST_F(Slicing, BorderCellsKeepTheirSizeAndTheMiddleStretches) {
    Canvas* canvas = MakeCanvas();
    Texture tex;
    tex.width = tex.height = 192;
    Sprite panelSprite;
    panelSprite.texture = &tex;
    panelSprite.rect = {0, 0, 192, 192};
    Image* panel = ImageAt(&canvas->gameObject(), "panel", {0, 0}, {800, 400});
    panel->sprite = &panelSprite;
    panel->type = Image::Type::Sliced;
    panel->border = {56, 56, 56, 56};
    UiDrawContext ctx;
    UiRenderer::Collect(*canvas, ctx);
    ASSERT_EQ(ctx.commands.size(), 9u);
    const UiDrawCommand& topLeft = ctx.commands[0];
    EXPECT_NEAR(topLeft.corners[1].x - topLeft.corners[0].x, 56, 1e-3f);
    EXPECT_NEAR(topLeft.corners[0].y - topLeft.corners[3].y, 56, 1e-3f);
    EXPECT_NEAR(topLeft.corners[3].x, 960 - 400, 1e-3f);
    EXPECT_NEAR(topLeft.uv.width, 56.0f / 192, 1e-5f);
    const UiDrawCommand& middle = ctx.commands[4];
    EXPECT_NEAR(middle.corners[1].x - middle.corners[0].x, 800 - 112, 1e-3f);
    EXPECT_NEAR(middle.uv.x, 56.0f / 192, 1e-5f);

    // Smaller than its borders: the corners shrink together, nothing overlaps.
    RectOf(panel->gameObject()).SetSizeDelta({56, 56});
    UiDrawContext small;
    UiRenderer::Collect(*canvas, small);
    ASSERT_EQ(small.commands.size(), 4u);
    EXPECT_NEAR(small.commands[0].corners[1].x - small.commands[0].corners[0].x, 28, 1e-3f);

    // A horizontal-only slice (zero top and bottom margins) is three cells.
    panelSprite.rect = {0, 0, 480, 110};
    panel->border = {96, 0, 96, 0};
    RectOf(panel->gameObject()).SetSizeDelta({600, 110});
    UiDrawContext ribbon;
    UiRenderer::Collect(*canvas, ribbon);
    EXPECT_EQ(ribbon.commands.size(), 3u);
}

}  // namespace
