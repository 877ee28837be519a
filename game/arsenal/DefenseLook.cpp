/*
 * Picks the sprite for the HP fraction left and passes it to the renderer only when the pick
 * changes.
 */
#include "game/arsenal/DefenseLook.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/SpriteRenderer.hpp"

void DefenseLook::Awake() {
    _renderer = gameObject().GetComponent<engine::SpriteRenderer>();
}

const std::string& DefenseLook::SpriteFor(float _fraction) const {
    const std::string* pick = &sprIntact;
    // The last match wins: with stages at 0.6 and 0.3, a fraction of 0.2 passes both tests and
    // gets the second sprite.
    for (const Stage& s : STAGES)
        if (_fraction < s.fBelow || (s.fBelow <= 0 && _fraction <= 0)) pick = &s.sprite;
    return *pick;
}

void DefenseLook::Show(float _fraction) {
    if (!_renderer) Awake();
    const std::string& sprite = SpriteFor(_fraction);
    if (&sprite == _shown) return;
    // Remembers an address inside this object, so sprIntact and STAGES must be filled before the
    // first Show and left unchanged after it.
    _shown = &sprite;
    if (_renderer && !sprite.empty()) _renderer->SetSprite(sprite);
}
