/*
 * Keeps a tutorial step's graphics and touch collider on a target that may move, scroll or vanish.
 * Each Update asks TargetRect for the target's bounds in canvas units, then Place lays out the
 * parts and Fade sets their opacity; without a rect, the tutorial manager is told to advance or to
 * make the step due again. While enabled, the step is entered in the manager as the current one.
 * IsRightInputPos stands apart from this path and tests the pointer against the physics world.
 */
#include "game/services/StepTutorial.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/services/TheTutorialManager.hpp"

using engine::CanvasRect;
using engine::Vector2;

namespace {

// The world rectangle a target covers: a UI element's rect, a sprite's picture, or a collider's box.
std::optional<engine::RectF> WorldRectOf(engine::GameObject& target) {
    if (auto* rt = target.GetComponent<engine::RectTransform>(); rt && rt->canvas()) {
        engine::Vector3 c[4];
        rt->GetWorldCorners(c);
        // Taking the smallest and largest of all four corners gives an upright box that still
        // encloses a rotated element.
        float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
        for (const auto& p : c) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return engine::RectF{x0, y0, x1 - x0, y1 - y0};
    }
    if (auto* sr = target.GetComponent<engine::SpriteRenderer>()) return sr->bounds();
    if (auto* col = target.GetComponent<engine::Collider2D>()) {
        const engine::Aabb b = col->Bounds();
        return engine::RectF{b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY};
    }
    return std::nullopt;
}

void SetRect(engine::GameObject* obj, const CanvasRect& r) {
    if (!obj) return;
    // Anchors and pivot are centred so that the rect's centre can serve directly as the position.
    // Negative sizes become zero, which makes an inverted strip of the frame disappear.
    engine::RectOf(*obj).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, r.center(),
                             {std::max(0.0f, r.width), std::max(0.0f, r.height)});
}

void SetAlpha(engine::GameObject* obj, float alpha) {
    if (!obj) return;
    std::vector<engine::Graphic*> graphics;
    obj->GetComponentsInChildren(graphics, true);
    // The alpha is replaced, not multiplied, so a child drawn half transparent would also end at
    // the value given here.
    for (engine::Graphic* g : graphics)
        g->color.a = alpha;
}

}  // namespace

bool StepTutorial::IsRightInputPos() {
    // Cleared first, so a return without a camera does not leave the previous touch's collider
    // behind.
    _ray = nullptr;
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const Vector2 screen = engine::Input::Raw().mousePosition();
    const engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    _ray = gameObject().world().physics().OverlapPoint({w.x, w.y});
    return _ray && _ray->gameObject().CompareTag(kTag);
}

std::optional<CanvasRect> StepTutorial::TargetRect() const {
    engine::GameObject* target = findTarget ? findTarget() : nullptr;
    if (!target || target->destroyed() || !target->activeInHierarchy()) return std::nullopt;
    const TheTutorialManager* manager = TheTutorialManager::Instance();
    engine::Canvas* canvas = manager ? manager->m_Canvas : nullptr;
    if (!canvas) return std::nullopt;
    const std::optional<engine::RectF> world = WorldRectOf(*target);
    if (!world || world->empty()) return std::nullopt;
    // A row scrolled out of its list's viewport is not on screen either.
    if (!engine::IsInsideItsMasks(*target)) return std::nullopt;
    // Must run before the position and scale are read, since the conversion below depends on both.
    canvas->UpdatePlacement();
    const engine::Vector3 origin = canvas->transform().position();
    const float unit = canvas->transform().lossyScale().x;
    if (unit <= 0) return std::nullopt;
    // With the canvas origin at 0 and a unit of 0.01, a world rect at x 2 and 1 wide becomes x 200
    // and 100 wide.
    const CanvasRect r{(world->x - origin.x) / unit, (world->y - origin.y) / unit, world->w / unit, world->h / unit};
    // On screen: its centre inside the picture.
    if (!canvas->rootRect().Contains(r.center())) return std::nullopt;
    return r;
}

void StepTutorial::OnEnable() {
    _clock = 0;
    if (TheTutorialManager* m = TheTutorialManager::Instance()) m->CURRENT_STEP_TUTORIAL = this;
    // Placed at once but fully transparent, so the parts do not show at an earlier position before
    // the first Update.
    if (auto r = TargetRect()) Place(*r);
    Fade(0);
}

// The look fades in over its first quarter second; the frame dims only to fDimAlpha.
void StepTutorial::Fade(float k) {
    for (engine::GameObject* dim : objDim)
        SetAlpha(dim, fDimAlpha * k);
    SetAlpha(objHole, fDimAlpha * k);
    SetAlpha(objRing, k);
    SetAlpha(objHand, k);
    SetAlpha(objBubble, k);
}

void StepTutorial::OnDisable() {
    // If another step has registered itself in the meantime, its entry must survive this one's
    // disabling.
    if (TheTutorialManager* m = TheTutorialManager::Instance(); m && m->CURRENT_STEP_TUTORIAL == this)
        m->CURRENT_STEP_TUTORIAL = nullptr;
}

void StepTutorial::Update() {
    // Unscaled time keeps the fade and the hand moving while the game's time scale is zero.
    _clock += engine::Time::unscaledDeltaTime();
    const std::optional<CanvasRect> r = TargetRect();
    if (!r) {
        // The target went. Some steps are done then (the barrel the player shot); otherwise (a popup closed, the
        // board turned) the step waits for it again rather than hold every touch.
        TheTutorialManager* m = TheTutorialManager::Instance();
        if (!m) return;
        if (!bDoneWhenTargetGoes) {
            m->MakeDue(this);
        } else if (TheTutorialManager::Tutorial* t = m->GetTutorial(eTutorial)) {
            t->NextStep();
        }
        return;
    }
    Place(*r);
    // After 0.1 seconds the factor is 0.4, so the ring is at alpha 0.4 and the frame, at the
    // default fDimAlpha of 0.6, at 0.24.
    Fade(std::min(1.0f, _clock / 0.25f));
}

void StepTutorial::Place(const CanvasRect& t) {
    const TheTutorialManager* manager = TheTutorialManager::Instance();
    if (!manager || !manager->m_Canvas) return;
    const CanvasRect view = manager->m_Canvas->rootRect();

    if (colTarget) {
        SetRect(&colTarget->gameObject(), t);
        // The collider's size is a field of its own; changing only the rect would leave the touch
        // area at its former size.
        colTarget->size = {t.width, t.height};
    }

    // The dimmed frame around the clear hole.
    const CanvasRect hole{t.x - kMargin, t.y - kMargin, t.width + 2 * kMargin, t.height + 2 * kMargin};
    const Vector2 lo = view.min(), hi = view.max(), hlo = hole.min(), hhi = hole.max();
    // The lower and upper strips span the whole view and the side strips only the hole's height,
    // so they do not overlap and darken twice. The min and max calls handle a hole past the edge:
    // with the view's left at -960 and the hole's at -980, the left strip runs from -960 to -960
    // and has no width.
    SetRect(objDim[0], CanvasRect::MinMax(lo, {hi.x, std::max(lo.y, hlo.y)}));
    SetRect(objDim[1], CanvasRect::MinMax({lo.x, std::min(hi.y, hhi.y)}, hi));
    SetRect(objDim[2], CanvasRect::MinMax({lo.x, hlo.y}, {std::max(lo.x, hlo.x), hhi.y}));
    SetRect(objDim[3], CanvasRect::MinMax({std::min(hi.x, hhi.x), hlo.y}, {hi.x, hhi.y}));
    SetRect(objHole, hole);

    // The ring hugs the target and breathes.
    const float breathe = 1 + 0.06f * std::sin(_clock * 5.0f);
    if (objRing) {
        SetRect(objRing,
                {t.center().x - (t.width + 48) / 2, t.center().y - (t.height + 48) / 2, t.width + 48, t.height + 48});
        // SetRect centred the pivot, so the ring swells evenly about the target, between 0.94 and
        // 1.06 of its size.
        objRing->transform().SetLocalScale({breathe, breathe, 1});
    }

    // The hand touches the target's lower right and hangs below it; where it would leave the bottom of the
    // picture it comes from above instead. It bobs along its own axis.
    constexpr float kHandLength = 170, kBobRoom = 20;
    // For a target centred at y -400 and 100 high, the hand would reach -400 - 18 - 170 - 20 =
    // -608; in a view whose bottom is -540 it therefore comes from above.
    const bool fromAbove = t.center().y - t.height * 0.18f - kHandLength - kBobRoom < view.y;
    // The absolute value keeps the bob between 0 and 14, so the tip only draws back from its touch
    // point, and stays within kBobRoom.
    const float bob = 14 * std::fabs(std::sin(_clock * 3.2f));
    Vector2 tip{t.center().x + t.width * 0.18f, t.center().y - t.height * 0.18f - bob};
    if (fromAbove) tip = {t.center().x - t.width * 0.18f, t.center().y + t.height * 0.18f + bob};
    if (objHand) {
        engine::RectTransform& hand = engine::RectOf(*objHand);
        hand.SetAnchoredPosition(tip);
        objHand->transform().SetLocalRotation(fromAbove ? 180.0f : 0.0f);
    }

    // The bubble beside the hand, inside the picture.
    if (objBubble) {
        const Vector2 size = engine::RectOf(*objBubble).sizeDelta();
        float x = fromAbove ? t.center().x + 40 + size.x / 2 : t.center().x - 40 - size.x / 2;
        // Changes sides when the 20 unit border would be crossed. With the view's left at -960, a
        // target centre at -700 and a bubble 300 wide, x is -890 and the left edge -1040, so x
        // becomes -410; the gap of 140 leaves room for the hand.
        if (!fromAbove && x - size.x / 2 < lo.x + 20) x = t.center().x + 140 + size.x / 2;
        if (fromAbove && x + size.x / 2 > hi.x - 20) x = t.center().x - 140 - size.x / 2;
        float y = fromAbove ? hhi.y + 150 + size.y / 2 : hlo.y - 40 - size.y / 2;
        if (!fromAbove && y - size.y / 2 < lo.y + 20) y = hhi.y + 40 + size.y / 2;
        // The border wins over the distance to the target. std::clamp needs ordered bounds, so the
        // bubble must be at least 40 units smaller than the view in both directions.
        x = std::clamp(x, lo.x + 20 + size.x / 2, hi.x - 20 - size.x / 2);
        y = std::clamp(y, lo.y + 20 + size.y / 2, hi.y - 20 - size.y / 2);
        engine::RectOf(*objBubble).SetAnchoredPosition({x, y});
    }
}
