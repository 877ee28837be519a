// Labels of the popup style carry a drop shadow: a dark copy named "<label>Shadow" just before the label among
// its siblings. Changing a label's text goes through here so that the shadow says the same.
#pragma once

#include <string>

namespace engine {
class Text;
}

namespace label_text {
// The shadow copy of a label, or null when it has none.
engine::Text* ShadowOf(engine::Text* label);
// Sets the label's text and its shadow's; a null label is ignored.
void Set(engine::Text* label, std::string text);
}  // namespace label_text
