// Slider values from the pointer and input fields (typing, limits, read-only, focus).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "UiFixture.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Slider.hpp"

using namespace engine;

namespace {

// Adds nothing to UiTest but a suite name; world, input, probe and the Screen, Step and MakeCanvas
// helpers are inherited.
class Widgets : public testing_support::UiTest {};

TEST_F(Widgets, SliderFollowsThePointerAcrossItsFillArea) {
    Canvas* canvas = MakeCanvas();
    GameObject* sliderObj = &ImageAt(&canvas->gameObject(), "slider", {0, 0}, {400, 40})->gameObject();
    GameObject* area = world->CreateObject("fill area", sliderObj);
    // With no inset the area is as wide as the slider, 400, so a value of 0.25 must give a fill
    // 100 wide.
    RectOf(*area).Stretch(0, 0, 0, 0);
    GameObject* fill = world->CreateObject("fill", area);
    RectOf(*fill).Set({0, 0}, {1, 1}, {0, .5f}, {0, 0}, {0, 0});
    fill->AddComponent<Image>();
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->fillRect = &RectOf(*fill);
    std::vector<float> seen;
    // The listener holds a reference to the local vector, so the slider must not change value once
    // the test body has ended.
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // Screen counts from the middle of the canvas, where the bar spans -200 to 200: x = -100 gives
    // (-100 + 200) / 400 = 0.25.
    input->Press(Screen(-100, 0));  // a quarter of the way
    Step();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-3f);
    EXPECT_NEAR(RectOf(*fill).rect().width, 100, 1e-2f);
    input->Move(Screen(100, 30));  // dragged: follows at once, even off the bar
    Step();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    // Far past the right end at 200, so the value is held at the maximum of 1.
    input->Move(Screen(900, 0));
    Step();
    EXPECT_NEAR(slider->value(), 1.0f, 1e-6f);
    input->Release();
    Step();
    // One notification for each of the three positions; letting go adds none.
    EXPECT_EQ(seen.size(), 3u);
    // The slider took the press and kept the drag even off the bar, so nothing reached the probe.
    EXPECT_EQ(probe->downs + probe->ups, 0);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // (-80 + 200) / 400 = 0.3, which on the range 0 to 10 is 3.
    input->Tap(Screen(-80, 0));  // 30 %
    Step();
    EXPECT_EQ(slider->value(), 3.0f);
    // 42 is clamped to the maximum of 10, and the last value the listener saw stays 3.
    slider->SetValueWithoutNotify(42);
    EXPECT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(seen.back(), 3.0f);
}

// Plain pointers to components that live on the world's objects; the struct frees nothing.
struct Field {
    InputField* field;
    Text* text;
};

// Builds a 500 by 80 field in the middle of the canvas, reaching 250 to each side and 40 up and
// down. The tests rely on that: a tap at (0, 0) hits it and one at (700, 400) misses.
Field MakeField(testing_support::UiTest&, World& world, Canvas* canvas) {
    GameObject* go = world.CreateObject("name", &canvas->gameObject());
    RectOf(*go).Set({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {500, 80});
    go->AddComponent<Image>();
    GameObject* t = world.CreateObject("text", go);
    RectOf(*t).Stretch(10, 0, 10, 0);
    auto* text = t->AddComponent<Text>();
    text->alignment = TextAnchor::MiddleLeft;
    auto* field = go->AddComponent<InputField>();
    field->textComponent = text;
    return {field, text};
}

TEST_F(Widgets, InputFieldTakesTypingOnlyWhileFocused) {
    Canvas* canvas = MakeCanvas();
    Field f = MakeField(*this, *world, canvas);
    std::vector<std::string> ended;
    f.field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    EventSystem::PushText("lost");  // nothing focused: dropped
    Step();
    EXPECT_EQ(f.field->text(), "");

    input->Tap(Screen(0, 0));
    Step();
    ASSERT_TRUE(f.field->isFocused());
    // Two pushes before a single step must both arrive, joined in the order they were pushed.
    EventSystem::PushText("Zo");
    EventSystem::PushText("mbie \xE2\x88\x9E");  // "∞" is three bytes
    Step();
    EXPECT_EQ(f.field->text(), "Zombie \xE2\x88\x9E");
    EXPECT_EQ(f.text->text, f.field->text());
    input->KeyTap(Key::Backspace);
    Step();
    EXPECT_EQ(f.field->text(), "Zombie ");  // a whole character, not a byte
    EXPECT_TRUE(f.field->caretVisible());

    f.field->characterLimit = 9;
    EventSystem::PushText("KING");
    Step();
    EXPECT_EQ(f.field->text(), "Zombie KI");

    input->KeyTap(Key::Return);
    Step();
    EXPECT_FALSE(f.field->isFocused());
    // Comparing the whole list also proves that onEndEdit fired just once, with the final text.
    EXPECT_EQ(ended, (std::vector<std::string>{"Zombie KI"}));
    EXPECT_FALSE(f.field->caretVisible());
}

TEST_F(Widgets, TypedTextComesStraightFromSdlsEventQueue) {
    // SDL's event queue must be running before an event can be pushed; the matching quit is at the
    // end of the test.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    Canvas* canvas = MakeCanvas();
    Field f = MakeField(*this, *world, canvas);
    input->Tap(Screen(0, 0));
    Step();
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "Hi");
    SDL_PushEvent(&e);  // whoever drains the queue, the UI has seen it
    // Empties the queue before the UI steps, so the text can only arrive if it was picked up at
    // the moment of the push.
    SDL_FlushEvent(SDL_TEXTINPUT);
    Step();
    EXPECT_EQ(f.field->text(), "Hi");
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(Widgets, ReadOnlyFieldsShowButNeverChange) {
    Canvas* canvas = MakeCanvas();
    Field f = MakeField(*this, *world, canvas);
    // Set while the field is still writable, so there is a text that typing and Backspace could
    // spoil.
    f.field->SetText("ABC-123");
    f.field->readOnly = true;
    input->Tap(Screen(0, 0));
    Step();
    EventSystem::PushText("x");
    input->KeyTap(Key::Backspace);
    Step();
    EXPECT_EQ(f.field->text(), "ABC-123");
    EXPECT_FALSE(f.field->caretVisible());

    // A press elsewhere ends the focus.
    f.field->readOnly = false;
    input->Tap(Screen(0, 0));
    Step();
    EXPECT_TRUE(f.field->isFocused());
    input->Tap(Screen(700, 400));
    Step();
    EXPECT_FALSE(f.field->isFocused());
    // Of the three taps only the last, outside the field, got through to the probe.
    EXPECT_EQ(probe->downs, 1);
}

}  // namespace

namespace {

class Labels : public testing_support::UiTest {};

// Best fit is checked from both sides: the size it returns must fit the 300 wide rect, and one
// size larger must not. The shadow is then read from the collected draw commands.
TEST_F(Labels, BestFitShrinksUntilTheTextFitsAndShadowsDrawBehind) {
    Canvas* canvas = MakeCanvas();
    Text* t = Element(&canvas->gameObject(), "title", {0, 0}, {300, 60})->AddComponent<Text>();
    t->text = "A VERY LONG TITLE FOR A SMALL RIBBON";
    t->fontSize = 60;
    // On a single line the width alone decides whether the text fits.
    t->wrap = false;
    CanvasRect rect = RectOf(t->gameObject()).rect();
    EXPECT_EQ(t->FittedSize(rect), 60);  // best fit is off
    t->bestFit = true;
    t->minFontSize = 8;
    int fitted = t->FittedSize(rect);
    EXPECT_LT(fitted, 60);
    EXPECT_GE(fitted, 8);
    // PreferredSize measures at fontSize, so the fitted size is written there first, then the next
    // one up.
    t->fontSize = fitted;
    EXPECT_LE(t->PreferredSize().x, 300.5f);
    t->fontSize = fitted + 1;
    EXPECT_GT(t->PreferredSize().x, 300);  // and it is the largest size that fits
    t->fontSize = 60;

    t->shadowColor = {0, 0, 0, 0.5f};
    t->color = {1, 1, 1, 0.8f};
    UiDrawContext ctx;
    UiRenderer::Collect(*canvas, ctx);
    ASSERT_EQ(ctx.commands.size(), 2u);
    // The shadow's own alpha times the label's: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(ctx.commands[0].color.a, 0.4f, 1e-5f);  // the shadow first, under the label's alpha
    EXPECT_NEAR(ctx.commands[0].corners[0].x - ctx.commands[1].corners[0].x, 3, 1e-3f);
    EXPECT_NEAR(ctx.commands[0].corners[0].y - ctx.commands[1].corners[0].y, 3, 1e-3f);  // 3 down on screen
}

TEST_F(Labels, IconsKeepTheirAspectInsideTheirRect) {
    Canvas* canvas = MakeCanvas();
    Texture tex;
    tex.width = 192;
    tex.height = 96;
    // The icon keeps bare pointers to this sprite and, through it, to the texture, so both locals
    // must outlive the Collect call.
    Sprite gun;
    gun.texture = &tex;
    gun.rect = {0, 0, 192, 96};
    Image* icon = ImageAt(&canvas->gameObject(), "icon", {0, 0}, {96, 96});
    icon->sprite = &gun;
    icon->preserveAspect = true;
    UiDrawContext ctx;
    UiRenderer::Collect(*canvas, ctx);
    ASSERT_EQ(ctx.commands.size(), 1u);
    const UiDrawCommand& c = ctx.commands[0];
    // A 192 by 96 sprite in a 96 by 96 rect is scaled by 96 / 192 = 0.5, giving 96 by 48. Corners
    // 0 and 1 share the horizontal edge, 0 and 3 the vertical one.
    EXPECT_NEAR(c.corners[1].x - c.corners[0].x, 96, 1e-3f);
    EXPECT_NEAR(c.corners[0].y - c.corners[3].y, 48, 1e-3f);
    EXPECT_NEAR((c.corners[0].y + c.corners[3].y) / 2, 540, 1e-3f);  // centred
    // Takes the size from the sprite, replacing the square 96 by 96 the icon was made with.
    icon->SetNativeSize();
    EXPECT_EQ(RectOf(icon->gameObject()).sizeDelta(), Vector2(192, 96));
}

}  // namespace
