/*
 * Keeps the UTF-8 text of a one-line field and its focus state. Insert and Backspace build a new
 * string and pass it to SetText, which applies the limit, updates the linked components and tells
 * listeners. Focus changes go through EventSystem, and _focused itself changes only in OnSelect
 * and OnDeselect.
 */
#include "engine/ui/InputField.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {
// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte letter counts
// once.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xc0) != 0x80) ++n;
    return n;
}
// The first `limit` code points of `s`.
std::string CutTo(const std::string& s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) {
            // Cuts just before the lead byte of the first character over the limit, so no
            // character is split.
            if (n == limit) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}
}  // namespace

void InputField::Refresh() {
    if (textComponent) textComponent->text = _text;
    if (placeholder) placeholder->gameObject().SetActive(_text.empty());
}

void InputField::SetText(const std::string& text) {
    std::string next = characterLimit > 0 ? CutTo(text, static_cast<size_t>(characterLimit)) : text;
    if (next == _text) {
        // Unchanged text still refreshes the components, but listeners are not called.
        Refresh();
        return;
    }
    _text = std::move(next);
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::Insert(const std::string& utf8) {
    if (readOnly || !_focused || !IsInteractable() || utf8.empty()) return;
    std::string filtered;
    for (char ch : utf8)
        if (ch != '\n' && ch != '\r' && ch != '\t') filtered += ch;  // one line
    if (characterLimit > 0 && CodePoints(_text) >= static_cast<size_t>(characterLimit)) return;
    // SetText trims what does not fit: with a limit of 5, "abcd" plus "xyz" becomes "abcdx".
    SetText(_text + filtered);
    _focusTime = Time::unscaledTime();  // the caret shows while typing
}

void InputField::Backspace() {
    if (readOnly || !_focused || !IsInteractable() || _text.empty()) return;
    size_t i = _text.size() - 1;
    // Steps back over continuation bytes to the lead byte, so a multi-byte character is removed
    // whole.
    while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xc0) == 0x80)
        --i;
    SetText(_text.substr(0, i));
    _focusTime = Time::unscaledTime();
}

void InputField::EndEdit() {
    if (EventSystem::selected() == this) EventSystem::SetSelected(nullptr);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) EventSystem::SetSelected(this);
}

void InputField::OnSelect() {
    _focused = true;
    _focusTime = Time::unscaledTime();
    if (!readOnly && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::OnDeselect() {
    // A repeated call ends here, so onEndEdit runs once per focus.
    if (!_focused) return;
    _focused = false;
    if (!readOnly && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    onEndEdit.Invoke(_text);
}

bool InputField::caretVisible() const {
    if (!_focused || readOnly || !IsInteractable()) return false;
    double t = Time::unscaledTime() - _focusTime;
    // Visible for the first half of each second since _focusTime: shown at 0.3, hidden at 0.7,
    // shown again at 1.2.
    return std::fmod(t, 1.0) < 0.5;
}

}  // namespace engine
