/*
 * Makes the building blocks of the game's UI: placed rectangles, images, labels, buttons and the
 * framed popup panel. The larger pieces are made from the smaller ones, so a change to MakeRect,
 * AddSliced or MakeLabel reaches nearly every screen. Parts are found again by child name: LabelOf
 * looks for "Label" and IconOf for "Icon", the names the button makers give them. Images take taps
 * unless their raycastTarget is cleared, so decorative ones have to clear it.
 */
#include "game/content/shared/UiKit.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDrawContext.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {

// Anchors and pivot are all at the middle, so `pos` is the distance from the parent's centre to
// the new centre, and the size does not follow the parent. The object is created in the parent's
// world, so `parent` must not be null.
GameObject* MakeRect(GameObject* parent, std::string name, Vector2 pos, Vector2 size) {
    GameObject* obj = parent->world().CreateObject(std::move(name), parent);
    engine::RectOf(*obj).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return obj;
}

GameObject* MakeStretched(GameObject* parent, std::string name) {
    GameObject* obj = parent->world().CreateObject(std::move(name), parent);
    engine::RectOf(*obj).Stretch();
    return obj;
}

// An empty path leaves the sprite null without trying to load one, which gives a plain rectangle
// in `color`.
engine::Image* AddImage(GameObject* obj, std::string_view spritePath, Color color) {
    auto* image = obj->AddComponent<engine::Image>();
    image->sprite = spritePath.empty() ? nullptr : engine::LoadSprite(spritePath);
    image->color = color;
    return image;
}

engine::Image* MakePicture(GameObject* parent, std::string name, std::string_view spritePath, Vector2 pos, Vector2 size,
                           Color color) {
    engine::Image* image = AddImage(MakeRect(parent, std::move(name), pos, size), spritePath, color);
    image->raycastTarget = false;
    return image;
}

// The borders, in sprite pixels, mark the corners that keep their shape while the middle
// stretches, so one piece of art serves many sizes. The order is left, top, right, bottom.
engine::Image* AddSliced(GameObject* obj, std::string_view spritePath, float l, float t, float r, float b) {
    auto* image = obj->AddComponent<engine::Image>();
    image->sprite = engine::LoadSprite(spritePath);
    image->type = engine::Image::Type::Sliced;
    image->border = {l, t, r, b};
    return image;
}

engine::Text* MakeLabel(GameObject* parent, std::string name, std::string text, int fontSize, Vector2 pos, Vector2 size,
                        Color color, engine::TextAnchor align, bool shadow) {
    GameObject* obj = MakeRect(parent, std::move(name), pos, size);
    auto* label = obj->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->fontStyle = engine::FontFace::Bold;
    label->alignment = align;
    label->color = color;
    // Long texts shrink to fit rather than spill over the panel or wrap under a button's lip.
    label->bestFit = true;
    // Three fifths in whole numbers, but not under 12: size 40 may shrink to 24, 26 to 15, and 18
    // would give 10 and so stops at 12.
    label->minFontSize = std::max(12, fontSize * 3 / 5);
    if (shadow) label->shadowColor = Color::FromHex("#1b1b22");
    return label;
}

namespace {
const char* StyleSprite(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return "sprites/ui/button_primary";
        case ButtonStyle::Secondary:
            return "sprites/ui/button_secondary";
        case ButtonStyle::Green:
            return "sprites/ui/button_green";
        case ButtonStyle::Red:
            return "sprites/ui/button_red";
    }
    // Reached only by a value outside the four styles, which then still gets a face.
    return "sprites/ui/button_primary";
}
}  // namespace

engine::Button* MakeButton(GameObject* parent, std::string name, ButtonStyle style, std::string label, Vector2 pos,
                           Vector2 size) {
    GameObject* obj = MakeRect(parent, std::move(name), pos, size);
    // This image stays a raycast target, since it is the area of the button that takes the tap.
    AddSliced(obj, StyleSprite(style), 32, 28, 32, 36);
    auto* button = obj->AddComponent<engine::Button>();
    // The face of the art sits above its lower lip, so the label goes a little above the centre.
    const Color ink = style == ButtonStyle::Primary ? Color::FromHex("#2a2633") : Color::white();
    // The shadow is about as dark as the primary style's ink and would blur it, so only the white
    // labels have one.
    const bool shadow = style != ButtonStyle::Primary;
    const int fontSize = size.y >= 100 ? 40 : 34;
    // LabelOf depends on the name "Label". The text box is smaller than the face: a 320x110 button
    // gets 280x80 for its text, at font size 40.
    MakeLabel(obj, "Label", std::move(label), fontSize, {0, 4}, {size.x - 40, size.y - 30}, ink,
              engine::TextAnchor::MiddleCenter, shadow);
    return button;
}

// Looks for the child by name and gives null when there is none, as on a button fresh from
// MakeIconButton.
engine::Text* LabelOf(engine::Button* button) {
    engine::Transform* t = button->transform().Find("Label");
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

engine::Button* MakeIconButton(GameObject* parent, std::string name, std::string_view iconPath, Vector2 pos, bool steel,
                               float size) {
    GameObject* obj = MakeRect(parent, std::move(name), pos, {size, size});
    AddImage(obj, steel ? "sprites/ui/button_round_steel" : "sprites/ui/button_round");
    auto* button = obj->AddComponent<engine::Button>();
    // No icon: the face alone (a label goes on it); an icon image without a sprite would draw a white square.
    if (iconPath.empty()) return button;
    // The icon sits on the face, 16 px in and 12 px down on the 128-px art.
    const float k = size / 128;
    // Scales the 128-px layout to the size asked for: at 96, k is 0.75, so the icon is 72 px wide
    // and sits 3 px above the centre.
    GameObject* icon = MakeRect(obj, "Icon", {0, 4 * k}, {96 * k, 96 * k});
    AddImage(icon, iconPath)->raycastTarget = false;
    return button;
}

engine::Image* IconOf(engine::Button* button) {
    engine::Transform* t = button->transform().Find("Icon");
    return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}

engine::Button* MakeCloseButton(GameObject* panel, std::string name) {
    // sizeDelta equals the panel's size only while its anchors meet in one point, as MakeRect sets
    // them; a stretched panel would put the button in the wrong place. On a 960x560 panel the
    // centre lands at {454, 254}, so the button sticks out 22 px past the corner.
    const Vector2 size = engine::RectOf(*panel).sizeDelta();
    GameObject* obj = MakeRect(panel, std::move(name), {size.x / 2 - 26, size.y / 2 - 26}, {96, 96});
    AddImage(obj, "sprites/ui/button_close");
    return obj->AddComponent<engine::Button>();
}

// The backdrop is made first, so it lies behind the panel. It remains a raycast target and keeps
// taps from what is under the popup. Content belongs on the returned panel, whose centre is the
// origin for positions.
GameObject* MakePopupPanel(GameObject* root, std::string_view title, Vector2 size, Vector2 pos) {
    GameObject* dim = MakeStretched(root, "Backdrop");
    AddImage(dim, "", Color{0.04f, 0.03f, 0.07f, 0.72f});
    GameObject* panel = MakeRect(root, "Panel", pos, size);
    AddSliced(panel, "sprites/ui/panel", 56, 56, 56, 56);
    if (!title.empty()) {
        // Allows 40 px for each byte of the title plus 220 for the ends, at most the panel's width
        // less 80, but never under 480. SETTINGS on a 1040-px panel gets 8 * 40 + 220 = 540; QUIT
        // comes to 380 and is raised to 480. The minimum is applied last, so it wins on a narrow
        // panel.
        const float width = std::max(480.0f, std::min(size.x - 80, 40.0f * static_cast<float>(title.size()) + 220));
        // The ribbon is 110 high and centred 5 px below the panel's top edge, so 50 px stand above
        // the edge and 60 px cover the panel.
        GameObject* ribbon = MakeRect(panel, "Ribbon", {0, size.y / 2 + 50 - 55}, {width, 110});
        AddSliced(ribbon, "sprites/ui/title_ribbon", 96, 0, 96, 0)->raycastTarget = false;
        MakeLabel(ribbon, "Title", std::string(title), 44, {0, 8}, {width - 120, 78});
    }
    return panel;
}

}  // namespace content
