// The full-screen black cover of scene changes (the `loading` popup). TheUiManager fades it to black before the
// old scene goes and back to clear once the new one has loaded; it then stays active and transparent, and never
// takes the pointer. The fade runs in game time at `fSetTime` alpha per second.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Singleton.hpp"
#include "game/core/GameServices.hpp"

namespace engine {
class Image;
}

class Loading : public engine::Component, public engine::Singleton<Loading> {
public:
    using FADE = GameServices::CoverFade;  // fade_in to black; face_out from black (the name is spelled so)

    FADE eFace = FADE::fade_in;
    engine::Image* imaLoading = nullptr;
    bool bAllowAnimation = false;
    float fSetTime = 1;    // fade rate, alpha per second
    float fCountTime = 0;  // the rate of the running fade
    engine::Color clCurrentColor{0, 0, 0, 1};

    void Setup(FADE _fade);

    void Awake() override;
    void Update() override;
};
