/*
 * Null-tolerant writes to a label; the name variant also chooses wrapping.
 */
#include "game/screens/LabelText.hpp"

#include "engine/ui/Text.hpp"

namespace label_text {

void Set(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

void SetName(engine::Text* label, std::string text) {
    if (!label) return;
    // Read the text before the move below empties it.
    label->wrap = text.find(' ') != std::string::npos;
    label->text = std::move(text);
}

}  // namespace label_text
