/*
 * Ties key presses to the popup's opening frame and its place on top, and defers their actions
 * through a named invoke.
 */
#include "game/screens/PopupKeys.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GameServices.hpp"

void PopupKeys::Opened() {
    _openedOnFrame = engine::Time::frameCount();
    _opened = true;
}

bool PopupKeys::Pressed(scene_kinds::POP_UP popup, engine::Key key) const {
    if (!engine::Input::GetKeyDown(key)) return false;
    // _opened keeps the initial 0 from passing for an opening on frame 0.
    if (_opened && _openedOnFrame == engine::Time::frameCount()) return false;
    return Services().IsPopupOnTop(popup) && !Services().IsConducting();
}

void PopupKeys::Act(engine::Component& owner, std::function<void()> action) {
    static constexpr const char* kName = "popup key";
    if (owner.IsInvoking(kName)) return;
    owner.Invoke(kName, std::move(action), 0);
}
