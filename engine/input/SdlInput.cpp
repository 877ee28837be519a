/*
 * Gathers SDL events into pointer, key and wheel state and hands it over as one snapshot per
 * frame. Held state lasts across frames, while presses, releases and wheel steps collect until
 * Poll passes them on and clears them, so each is reported once. Poll appends to the frame's
 * pointer list, which has to arrive empty.
 */
#include "engine/input/SdlInput.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
constexpr long long kMouseId = -1;
bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

SdlInput::SdlInput() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The finger cases below do not filter by device, so a mouse click that also arrived as a
    // finger would count as two pointers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Finds the pointer or adds it at the last known position. The reference is good only until the
// next Get, which may grow the vector. Public touch ids are not reused: after fingers 0 and 1, the
// next new one is 2.
SdlInput::P& SdlInput::Get(long long id) {
    for (P& p : _pointers)
        if (p.id == id) return p;
    int publicId = id == kMouseId ? -1 : _nextTouchId++;
    _pointers.push_back(P{id, publicId, _last});
    return _pointers.back();
}

void SdlInput::SetKey(int sc, bool down) {
    if (down) {
        // SDL repeats key-down events while a key is held; this check keeps the repeats out of
        // _down.
        if (!Contains(_held, sc)) {
            _held.push_back(sc);
            _down.push_back(sc);
        }
    } else if (Contains(_held, sc)) {
        _held.erase(std::remove(_held.begin(), _held.end(), sc), _held.end());
        _up.push_back(sc);
    }
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            P& p = Get(kMouseId);
            p.pos = _last = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                p.held = p.wentDown = true;
                p.order = ++_order;
            } else if (p.held) {
                p.held = false;
                p.wentUp = true;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            _last = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            Get(kMouseId).pos = _last;
            break;
        case SDL_MOUSEWHEEL:
            _wheel += static_cast<float>(e.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            P& p = Get(static_cast<long long>(e.tfinger.fingerId));
            // SDL gives finger positions as fractions of the window: 0.5 on a 1080 pixel width
            // becomes 540.
            p.pos = _last = {e.tfinger.x * static_cast<float>(Input::screenWidth()),
                             e.tfinger.y * static_cast<float>(Input::screenHeight())};
            if (e.type == SDL_FINGERDOWN) {
                p.held = p.wentDown = true;
                p.order = ++_order;
            } else if (e.type == SDL_FINGERUP && p.held) {
                p.held = false;
                p.wentUp = true;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int sc = e.key.keysym.scancode;
            bool down = e.type == SDL_KEYDOWN;
            SetKey(sc, down);
            if (sc == SDL_SCANCODE_AC_BACK) SetKey(SDL_SCANCODE_ESCAPE, down);
            break;
        }
        default:
            break;
    }
}

void SdlInput::Poll(InputFrame& f) {
    // A press and release between two polls leaves held false but both edges set, so a quick tap
    // is still reported.
    for (P& p : _pointers)
        if (p.held || p.wentDown || p.wentUp)
            f.pointers.push_back(PointerSample{p.publicId, p.pos, p.held, p.wentDown, p.wentUp, p.order});
    // Lifted touches go only after their release was copied out above; the mouse entry stays.
    _pointers.erase(
        std::remove_if(_pointers.begin(), _pointers.end(), [](const P& p) { return !p.held && p.id != kMouseId; }),
        _pointers.end());
    for (P& p : _pointers)
        p.wentDown = p.wentUp = false;
    f.mousePosition = _last;
    f.keysHeld = _held;
    // The swap brings the frame's old lists back here, so they are cleared below or they would be
    // reported again.
    f.keysDown.swap(_down);
    f.keysUp.swap(_up);
    _down.clear();
    _up.clear();
    f.wheel = _wheel;
    _wheel = 0;
}

}  // namespace engine
