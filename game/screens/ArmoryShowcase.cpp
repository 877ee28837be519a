#include "game/screens/ArmoryShowcase.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "game/screens/ScreenMotion.hpp"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kFloat = 8;           // canvas units up and down
constexpr float kFloatPeriod = 2.6f;  // seconds
constexpr float kPopFrom = 0.82f;     // the scale a new pick pops in from
}  // namespace

// The armory's controller has shown the first picks by now (it woke first), so they do not pop as the screen opens.
void ArmoryShowcase::Start() {
    _state.clear();
    for (const Piece& p : LIST_SHOWCASE)
        _state.push_back(
            {p.icon ? p.icon->transform().localPosition() : engine::Vector3{}, p.icon ? p.icon->sprite : nullptr});
}

void ArmoryShowcase::Update() {
    _time += engine::Time::unscaledDeltaTime();
    const float lift = kFloat * std::sin(kTwoPi * _time / kFloatPeriod);
    for (size_t i = 0; i < LIST_SHOWCASE.size() && i < _state.size(); ++i) {
        const Piece& p = LIST_SHOWCASE[i];
        State& s = _state[i];
        if (!p.icon) continue;
        if (p.icon->sprite != s.shown) {
            s.shown = p.icon->sprite;
            if (p.pop) p.pop->Play(kPopFrom);
        }
        p.icon->transform().SetLocalPosition(s.home + engine::Vector3{0, lift, 0});
    }
}
