#include "game/level/EffectMotion.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextMesh.hpp"

namespace {
void Collect(engine::Transform& t, std::vector<engine::SpriteRenderer*>& sprites,
             std::vector<engine::TextMesh*>& texts) {
    if (auto* r = t.gameObject().GetComponent<engine::SpriteRenderer>()) sprites.push_back(r);
    if (auto* r = t.gameObject().GetComponent<engine::TextMesh>()) texts.push_back(r);
    for (engine::Transform* c : t.children())
        Collect(*c, sprites, texts);
}
}  // namespace

void EffectMotion::OnEnable() {
    // A requester may have scaled the object (the ice and flames fit their zombie): the motion scales on top.
    _sprites.clear();
    _texts.clear();
    Collect(transform(), _sprites, _texts);
    _baseScale = transform().localScale();
    _baseRotation = transform().localRotation();
    _age = 0;
    Apply();
}

// Back to the scale it was given, so a pooled copy does not grow a little more with every use.
void EffectMotion::OnDisable() {
    transform().SetLocalScale(_baseScale);
    transform().SetLocalRotation(_baseRotation);
}

void EffectMotion::Update() {
    const float dt = engine::Time::deltaTime();
    _age += dt;
    if (vDrift.x != 0 || vDrift.y != 0) {
        engine::Vector3 p = transform().position();
        p.x += vDrift.x * dt;
        p.y += vDrift.y * dt;
        transform().SetPosition(p);
    }
    Apply();
}

void EffectMotion::Apply() {
    const float u = fLife > 0 ? std::clamp(_age / fLife, 0.0f, 1.0f) : 1.0f;
    const float s = fScaleFrom + (fScaleTo - fScaleFrom) * u;
    transform().SetLocalScale({_baseScale.x * s, _baseScale.y * s, _baseScale.z});
    if (fSpin != 0) transform().SetLocalRotation(_baseRotation + fSpin * _age);
    _alpha = fAlpha;
    if (fFadeFrom < 1.0f && u > fFadeFrom) _alpha = fAlpha * (1.0f - (u - fFadeFrom) / (1.0f - fFadeFrom));
    for (engine::SpriteRenderer* r : _sprites)
        r->color.a = _alpha;
    for (engine::TextMesh* r : _texts)
        r->color.a = _alpha;
}
