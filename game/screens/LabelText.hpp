// Setting a label's text where the label may be missing (a screen built without it, a test fixture).
#pragma once

#include <string>

namespace engine {
class Text;
}

namespace label_text {
// Sets the label's text; a null label is ignored.
void Set(engine::Text* label, std::string text);
}  // namespace label_text
