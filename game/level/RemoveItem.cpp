/*
 * Moves, spins and fades a dropped item each frame, starting afresh every time the object is
 * enabled.
 */
#include "game/level/RemoveItem.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"

void RemoveItem::SetItem(const engine::Sprite* _sprite) {
    if (!sprItems) sprItems = gameObject().GetComponent<engine::SpriteRenderer>();
    if (sprItems) sprItems->SetSprite(_sprite);
}

// A pooled object comes back with the speed, angle and transparency of its last fall, so all of
// them are reset here.
void RemoveItem::OnEnable() {
    _velocity = kThrow;
    _age = 0;
    transform().SetLocalRotation(0);
    if (sprItems) sprItems->color.a = 1;
}

void RemoveItem::Update() {
    const float dt = engine::Time::deltaTime();
    _age += dt;
    _velocity.y -= kGravity * dt;
    engine::Vector3 p = transform().position();
    p.x += _velocity.x * dt;
    p.y += _velocity.y * dt;
    transform().SetPosition(p);
    transform().SetLocalRotation(transform().localRotation() + kSpin * dt);
    // Opacity falls evenly with age: 0.45 s of 0.9 s gives 0.5. The clamp holds it at 0
    // afterwards.
    if (sprItems) sprItems->color.a = std::clamp(1.0f - _age / kFadeTime, 0.0f, 1.0f);
}
