// The one popup style every popup of the game uses, as small builders: a dimmed backdrop, the chunky panel
// (9-slice), the red title ribbon, buttons with labels or icons, labels with a drop shadow. Sizes are reference
// pixels of the 1920x1080 canvas; sprites are the UI kit under sprites/ui/.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/text/TextAnchor.hpp"
#include "engine/ui/CanvasRect.hpp"

namespace engine {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace content {

enum class ButtonStyle { Primary, Secondary, Green, Red };

// The kit's text colours besides white: gold for captions and counters, warm white for body text.
inline const engine::Color kGold = engine::Color::FromHex("#f2c14e");
inline const engine::Color kBodyText = engine::Color::FromHex("#f4ecd8");

// A UI object under `parent`, anchored at the parent's centre: `pos` is its centre, `size` its size.
engine::GameObject* MakeRect(engine::GameObject* parent, std::string name, engine::Vector2 pos, engine::Vector2 size);
// Stretched over the whole of the parent.
engine::GameObject* MakeStretched(engine::GameObject* parent, std::string name);

engine::Image* AddImage(engine::GameObject* obj, std::string_view spritePath,
                        engine::Color color = engine::Color::white());
// A picture under `parent` that takes no taps (a decoration, a glyph on a button, a light), centred at `pos`.
engine::Image* MakePicture(engine::GameObject* parent, std::string name, std::string_view spritePath,
                           engine::Vector2 pos, engine::Vector2 size, engine::Color color = engine::Color::white());
engine::Image* AddSliced(engine::GameObject* obj, std::string_view spritePath, float l, float t, float r, float b);

// A bold label that shrinks to fit its rect; with `shadow`, the dark drop shadow the art guide asks for.
engine::Text* MakeLabel(engine::GameObject* parent, std::string name, std::string text, int fontSize,
                        engine::Vector2 pos, engine::Vector2 size, engine::Color color = engine::Color::white(),
                        engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool shadow = true);

engine::Button* MakeButton(engine::GameObject* parent, std::string name, ButtonStyle style, std::string label,
                           engine::Vector2 pos, engine::Vector2 size = {300, 110});
engine::Text* LabelOf(engine::Button* button);
// A round button (gold or steel) with a 96-px glyph icon on it.
engine::Button* MakeIconButton(engine::GameObject* parent, std::string name, std::string_view iconPath,
                               engine::Vector2 pos, bool steel = false, float size = 128);
engine::Image* IconOf(engine::Button* button);
// The close button on a panel's top-right corner.
engine::Button* MakeCloseButton(engine::GameObject* panel, std::string name);

// A popup body on `root`: a full-screen dim backdrop that also swallows taps meant for what lies below, the
// panel of `size` centred at `pos`, and the title ribbon across its top edge. Returns the panel.
engine::GameObject* MakePopupPanel(engine::GameObject* root, std::string_view title, engine::Vector2 size,
                                   engine::Vector2 pos = {0, 0});

}  // namespace content
