// The small moves every part of the armory makes on its pictures and buttons: the selected and dimmed tints,
// showing and hiding, a button's label and tint, and the note popup. Any of the pieces may be missing (a test builds
// only what it reads), so every helper takes none quietly.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace armory_look {

inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};  // a dimmed row, a button that cannot act
inline constexpr engine::Color kClear{0, 0, 0, 0};

void SetColor(engine::Image* image, engine::Color color);
// The picture by resource path (none: keep the image, no picture).
void SetSprite(engine::Image* image, std::string_view path);
void SetActive(engine::GameObject* obj, bool active);
void SetActive(engine::Button* button, bool active);
// The label inside a button (its child "Label") and the tint of the button's own picture.
void SetLabel(engine::Button* button, std::string text);
std::string LabelText(engine::Button* button);
void SetTint(engine::Button* button, engine::Color color);
engine::Image* ImageOf(engine::Button* button);
bool IsShown(const engine::Button* button);
// A button's price sits in its own group (gem icon and number) around the price text, under the button's label;
// a button that reads MAX hides it and centres its label.
void ShowPrice(engine::Text* price, bool show);
inline constexpr float kLabelOverPrice = 26;  // canvas units above the button's centre
inline constexpr float kLabelAlone = 4;
// Clears the button's listeners and binds it to `action` alone.
void Rebind(engine::Button* button, std::function<void()> action);

// Opens the note popup on one of its notes ("no_gem", "buy_nft").
void ShowNote(std::string_view note);

}  // namespace armory_look
