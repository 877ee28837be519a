// Setting a label's text where the label may be missing (a screen built without it, a test fixture).
#pragma once

#include <string>

namespace engine {
class Text;
}

namespace label_text {
// Sets the label's text; a null label is ignored.
void Set(engine::Text* label, std::string text);
// Sets an item's name in a row: a name of several words that does not fit on one line goes on two, at the
// row's size, rather than shrink below its neighbours; a single long word ("Flamethrower") shrinks, never broken.
void SetName(engine::Text* label, std::string text);
}  // namespace label_text
