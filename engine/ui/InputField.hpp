// A one-line text entry. A click focuses it and starts SDL text input (the on-screen keyboard on a phone);
// typed text, Backspace and Return reach the focused field through the event system; a press elsewhere,
// Return or Escape ends the edit. A read-only field shows its text and can be focused, but nothing edits
// it. The caret blinks at the end of the text while the field is focused and editable; it is drawn by the
// renderer, never written into the text.
#pragma once

#include <string>

#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Text;

class InputField : public PointerHandler {
public:
    Text* textComponent = nullptr;  // shows the text
    Text* placeholder = nullptr;    // shown while the text is empty
    bool readOnly = false;
    int characterLimit = 0;  // in characters (code points); 0 = none
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    void SetText(const std::string& text);  // cut to the limit; listeners run when it changes
    bool isFocused() const { return _focused; }
    // Whether the caret is drawn this frame (blinking, real time).
    bool caretVisible() const;

    // Editing, as the event system delivers it.
    void Insert(const std::string& utf8);
    void Backspace();
    void EndEdit();

    bool WantsPress() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Awake() override { Refresh(); }

private:
    void Refresh();
    std::string _text;
    bool _focused = false;
    double _focusTime = 0;
};

}  // namespace engine
