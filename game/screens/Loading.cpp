#include "game/screens/Loading.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"

void Loading::Awake() {
    RegisterInstanceIfNone(this);
}

void Loading::Setup(FADE _fade) {
    eFace = _fade;
    clCurrentColor = engine::Color{0, 0, 0, _fade == FADE::face_out ? 1.0f : 0.0f};
    if (imaLoading) imaLoading->color = clCurrentColor;
    fCountTime = fSetTime;
    bAllowAnimation = true;
}

void Loading::Update() {
    if (!bAllowAnimation) return;
    // The image takes the colour first and the alpha moves afterwards, so the last frame of a fade shows the
    // colour it started that frame with: a trace short of fully clear or fully black, as the cover always has.
    if (imaLoading) imaLoading->color = clCurrentColor;
    const float step = engine::Time::deltaTime() * fCountTime;
    if (eFace == FADE::face_out) {
        clCurrentColor.a -= step;
        if (clCurrentColor.a <= 0) bAllowAnimation = false;
    } else {
        clCurrentColor.a += step;
        if (clCurrentColor.a >= 1) bAllowAnimation = false;
    }
}
