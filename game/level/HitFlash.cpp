#include "game/level/HitFlash.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace {
// A warm, light tint: the parts are tinted by multiplying, so a flash toward white cannot be drawn; this reads
// as the sting of a hit on every palette the zombies use.
const engine::Color kFlash{1.0f, 0.62f, 0.55f, 1.0f};
}  // namespace

void HitFlash::Awake() {
    _colors.resize(parts.size());
}

void HitFlash::Hit() {
    if (_colors.size() != parts.size()) _colors.resize(parts.size());
    if (_left <= 0)
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i]) _colors[i] = parts[i]->color;
    _left = kSeconds;
}

void HitFlash::Update() {
    if (_left <= 0) return;
    _left -= engine::Time::deltaTime();
    if (_left <= 0) {
        Rest();
        return;
    }
    const float u = _left / kSeconds;  // 1 at the hit, 0 at rest
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        const engine::Color& c = _colors[i];
        parts[i]->color = {c.r * (1 - u + u * kFlash.r), c.g * (1 - u + u * kFlash.g), c.b * (1 - u + u * kFlash.b),
                           c.a};
    }
    if (body) {
        body->SetLocalPosition({kPush * u, 0, 0});
        body->SetLocalScale({1 + 0.06f * u, 1 - 0.06f * u, 1});
    }
}

void HitFlash::OnDisable() {
    if (_left > 0) Rest();
}

void HitFlash::Rest() {
    _left = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i]) parts[i]->color = _colors[i];
    if (body) {
        body->SetLocalPosition({0, 0, 0});
        body->SetLocalScale({1, 1, 1});
    }
}
