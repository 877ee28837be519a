// The keys a popup answers besides Escape (the popup manager's back key): Return on a note, on the reward and
// victory popups and on game over. They belong to the popup on top (a note over the settings takes them, the
// settings under it do not), never in the frame the popup opened (the key that opened it is still down then:
// Return on the armory's unlock must not also confirm the note it brings up), and never while a tutorial step
// waits for its touch. What a key does is carried out in the timers step, after every Update of the frame: the
// screen below reads the same key in this frame, and would take the press for its own once the popup is gone.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/input/Input.hpp"
#include "game/core/SceneKinds.hpp"

namespace engine {
class Component;
}

class PopupKeys {
public:
    // From the popup's OnEnable.
    void Opened();
    // Whether `key` went down this frame for `popup`.
    bool Pressed(scene_kinds::POP_UP popup, engine::Key key) const;
    // Runs `action` on `owner` after every Update of this frame, once however often it is asked.
    static void Act(engine::Component& owner, std::function<void()> action);

private:
    uint64_t _openedOnFrame = 0;
    bool _opened = false;
};
