// The SDL input source: mouse and touch as first-class pointers (SDL's synthesis of
// one from the other is switched off), keys by scancode, the Android back key as Escape.
// The app's event loop hands every SDL event to HandleEvent; Poll closes the frame.
#pragma once

#include <vector>

#include "engine/input/Input.hpp"

union SDL_Event;

namespace engine {

class SdlInput : public InputSource {
public:
    SdlInput();
    void HandleEvent(const SDL_Event& e);
    void Poll(InputFrame& frame) override;

private:
    struct P {
        long long id = 0;
        int publicId = 0;
        Vector2 pos;
        bool held = false, wentDown = false, wentUp = false;
        uint64_t order = 0;
    };
    P& Get(long long id);
    void SetKey(int scancode, bool down);
    std::vector<P> _pointers;
    std::vector<int> _held, _down, _up;
    float _wheel = 0;
    uint64_t _order = 0;
    int _nextTouchId = 0;
    Vector2 _last;
};

}  // namespace engine
