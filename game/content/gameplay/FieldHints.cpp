/*
 * Draws two aids on the field: a breathing ring with a line of text at the start target, and the
 * marks at the player's pointer. Each has a builder that makes the child objects and fills the
 * component's renderer pointers, and an Update that first decides from the game's state what
 * shows, then poses it. Hiding switches off the renderers and not the objects, so the components
 * go on updating and can show themselves again. The two read a missing controller differently: the
 * hint takes it as a level in play, the reticle as one that is not.
 */
#include "game/content/gameplay/FieldHints.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "game/arsenal/HandOfWeapon.hpp"
#include "game/content/gameplay/FieldOrders.hpp"
#include "game/core/GameServices.hpp"
#include "game/level/MainCode_Gameplay.hpp"

namespace content {

namespace {
constexpr float kTwoPi = 6.2831853f;

// Update asks for this every frame, so SetEnabled is called only when the state really changes. A
// null renderer is skipped.
void Show(engine::Renderer2D* r, bool on) {
    if (r && r->enabled() != on) r->SetEnabled(on);
}
}  // namespace

// ---- the start target's hint ----------------------------------------------------------------------------------

void StartHint::Update() {
    const MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    _shown = !Services().IsConducting() && (!g || g->eGameStatus == MainCode_Gameplay::GAME_STATUS::playing);
    Show(ring, _shown);
    Show(line, _shown);
    Show(shadow, _shown);
    // The age stands still while the hint is hidden, so the pulse goes on from where it stopped.
    if (!_shown) return;
    _age += engine::Time::deltaTime();
    // A slow breath between 90 % and 115 %, brightest when largest, so the eye finds it without it flashing.
    const float wave = 0.5f + 0.5f * std::sin(_age / kPulsePeriod * kTwoPi);
    if (ring) {
        // At age 0 the wave is 0.5, giving scale 1.025 and alpha 0.775. A quarter period later, at
        // 0.225 s, it peaks at 1.15 and 1.0; at 0.675 s it is lowest, at 0.9 and 0.55.
        const float s = 0.9f + 0.25f * wave;
        ring->transform().SetLocalScale({s, s, 1});
        ring->color.a = 0.55f + 0.45f * wave;
    }
}

void AddStartHint(engine::World& world, engine::GameObject* target) {
    engine::GameObject* hint = world.CreateObject("StartHint", target);
    auto* h = hint->AddComponent<StartHint>();
    engine::GameObject* ringObj = world.CreateObject("Ring", hint);
    ringObj->transform().SetLocalPosition({0, 0.5f, 0});  // round the barrel's middle (its pivot is its foot)
    h->ring = ringObj->AddComponent<engine::SpriteRenderer>();
    h->ring->SetSprite("sprites/world/start/hint_ring");
    h->ring->sortingOrder = kOrderEffects;
    // The line sits above the barrel's HP bar, clear of the lane's top rows.
    auto text = [&](const char* name, engine::Vector3 pos, engine::Color color, int order) {
        engine::GameObject* obj = world.CreateObject(name, hint);
        obj->transform().SetLocalPosition(pos);
        auto* t = obj->AddComponent<engine::TextMesh>();
        t->text = StartHint::kText;
        t->characterSize = 0.42f;
        t->color = color;
        t->sortingOrder = order;
        return t;
    };
    // The same words twice: the dark copy lies 0.04 units right and down and one sorting order
    // lower, so the bright line is drawn over it.
    h->shadow = text("Shadow", {0.04f, 1.56f, 0}, engine::Color::FromHex("#1b1b22"), kOrderNumbers);
    h->line = text("Line", {0, 1.6f, 0}, engine::Color::FromHex("#f2c14e"), kOrderNumbers + 1);
}

// ---- the aim reticle ------------------------------------------------------------------------------------------

float AimReticle::RingRadius() const {
    // Undoes the scaling done in Update: scale times art radius gives back the spread radius.
    // Reading x alone is enough because the ring is scaled equally in x and y.
    return IsRingShown() ? ring->transform().localScale().x * kRingArtRadius : 0.0f;
}
bool AimReticle::IsRingShown() const {
    return ring && ring->enabled();
}
bool AimReticle::IsTouchMarkerShown() const {
    return touch && touch->enabled();
}

void AimReticle::Update() {
    const MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    // A time scale of 0 also counts as not playing, so the marks go away while time is frozen,
    // even if the status still says playing.
    const bool playing = g && g->eGameStatus == MainCode_Gameplay::GAME_STATUS::playing &&
                         g->eInputType == MainCode_Gameplay::INPUT_TYPE::shooting && engine::Time::timeScale() > 0;
    engine::Camera* cam = engine::Camera::main();
    const engine::PointerSample* p = engine::Input::Raw().primary();
    // No pointer at all counts as a mouse, as does a negative id; the position then comes from the
    // input frame instead of the pointer sample.
    const bool mouse = !p || p->id < 0;
    const engine::Vector2 screen = mouse ? engine::Input::frame().mousePosition : p->position;
    const engine::Vector2 world =
        cam ? engine::Vector2(cam->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0))) : screen;
    const bool overLane = world.x > HandOfWeapon::kLeftLimitOfAim;

    // A touch: the marker where the finger went down, for a moment.
    if (p && !mouse && p->down && playing && overLane && touch) {
        // A new touch moves the marker and restarts its time, even if the last one is still
        // fading.
        touch->transform().SetPosition({world.x, world.y, 0});
        _touchLeft = kTouchMarkerSeconds;
    }
    // Counted in unscaled time and also while play is stopped, so an old marker doesn't reappear
    // after a pause. It runs before Show, so a marker that expires in this frame is hidden in this
    // frame.
    if (_touchLeft > 0) _touchLeft -= engine::Time::unscaledDeltaTime();
    Show(touch, playing && _touchLeft > 0);
    if (touch && _touchLeft > 0) {
        // The marker grows as it fades: scale 0.8 and alpha 1 at the full 0.35 s, 1.0 and 0.5 with
        // 0.175 s left, and close to 1.2 and 0 at the end.
        const float s = 0.8f + 0.4f * (1 - _touchLeft / kTouchMarkerSeconds);
        touch->transform().SetLocalScale({s, s, 1});
        touch->color.a = _touchLeft / kTouchMarkerSeconds;
    }

    // A mouse: the reticle at the pointer, its ring the spread.
    const bool ringOn = playing && mouse && overLane && engine::Input::screenWidth() > 0;
    Show(ring, ringOn);
    Show(centre, ringOn);
    if (!ringOn) return;
    // Dividing by the art's radius keeps the drawn circle equal to the spread if the sprite is
    // redrawn at another size, provided kRingArtRadius is changed with it.
    const float s = HandOfWeapon::kSpreadRadius / kRingArtRadius;
    ring->transform().SetPosition({world.x, world.y, 0});
    ring->transform().SetLocalScale({s, s, 1});
    if (centre) centre->transform().SetPosition({world.x, world.y, 0});
}

engine::GameObject* BuildAimReticle(engine::World& world) {
    engine::GameObject* root = world.CreateObject("AimReticle");
    auto* r = root->AddComponent<AimReticle>();
    auto part = [&](const char* name, const char* sprite) {
        engine::GameObject* obj = world.CreateObject(name, root);
        auto* sr = obj->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(sprite);
        // One above the player's projectiles, so 41: over shots and characters, but under the
        // foreground frame at 70.
        sr->sortingOrder = kOrderProjectiles + 1;
        // Starts switched off, so nothing shows at the origin before the first Update has placed
        // it.
        sr->SetEnabled(false);
        return sr;
    };
    r->ring = part("Ring", "sprites/ui/hud/reticle_ring");
    r->centre = part("Centre", "sprites/ui/hud/reticle_centre");
    r->touch = part("Touch", "sprites/ui/hud/touch_marker");
    return root;
}

}  // namespace content
