/*
 * Moves a content rect under a viewport and keeps the two aligned. Dragging, the wheel and the
 * glide in Update all go through ScrollBy, which moves the content, clamps it and reports a
 * changed normalised position, while the two setters compute an exact target and move there
 * directly. Distances are measured in the viewport's own space and converted to the content
 * parent's space only when the content's transform is written. Drag events and Update share
 * _velocity: dragging builds it up, Update spends it after release, and Clamp cancels it on an
 * axis that hit an edge.
 */
#include "engine/ui/ScrollRect.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

// RectOf adds a RectTransform when the object has none, so even this const getter can change the
// object.
RectTransform& ScrollRect::View() const {
    return viewport ? *viewport : RectOf(gameObject());
}

void ScrollRect::Awake() {
    GameObject& v = View().gameObject();
    if (!v.GetComponent<RectMask>()) v.AddComponent<RectMask>();
}

CanvasRect ScrollRect::ContentBounds() const {
    if (!content) return {};
    // Content space goes to canvas space and from there back into viewport space. All four corners
    // are mapped because a rotated content's extremes need not be its min and max corners.
    Affine2 m = View().LocalToCanvas().Inverse() * content->LocalToCanvas();
    CanvasRect r = content->rect();
    Vector2 a = m.Map(r.min()), b = m.Map(r.max()), c = m.Map({r.x, r.y + r.height}), d = m.Map({r.x + r.width, r.y});
    Vector2 lo{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
    Vector2 hi{std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
    return CanvasRect::MinMax(lo, hi);
}

void ScrollRect::MoveContent(Vector2 viewportDelta) {
    if (!content) return;
    // The delta is in the viewport's space; the content moves in its parent's.
    Transform* parent = content->transform().parent();
    // Without a RectTransform on the parent, canvas space stands in for the parent's space.
    Affine2 toParent = View().LocalToCanvas();
    if (parent)
        if (auto* prt = parent->gameObject().GetComponent<RectTransform>())
            toParent = prt->LocalToCanvas().Inverse() * View().LocalToCanvas();
    Vector2 d = toParent.MapVector(viewportDelta);
    Vector3 p = content->transform().localPosition();
    content->transform().SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
}

void ScrollRect::Clamp() {
    if (!content) return;
    CanvasRect view = View().rect(), c = ContentBounds();
    // Larger than the view: no gap at either side. Smaller: pinned to the start (the top, the left). An axis
    // that does not scroll is left where the layout put it.
    auto fixAxis = [](float cMin, float cSize, float vMin, float vSize, bool pinToMax) {
        // With the view at 0..100 and content 300 tall starting at 20, the result is -20, which
        // closes the gap. Content larger than the view can leave a gap on one side only, so the
        // first match is enough.
        if (cSize > vSize) {
            if (cMin > vMin) return vMin - cMin;
            if (cMin + cSize < vMin + vSize) return vMin + vSize - (cMin + cSize);
            return 0.0f;
        }
        // Content 60 tall at 10 in a view of 0..100 moves up by 100 - 70 = 30 when pinned to the
        // top.
        return pinToMax ? vMin + vSize - (cMin + cSize) : vMin - cMin;
    };
    Vector2 fix{horizontal ? fixAxis(c.x, c.width, view.x, view.width, false) : 0.0f,
                vertical ? fixAxis(c.y, c.height, view.y, view.height, true) : 0.0f};
    if (fix.x != 0 || fix.y != 0) {
        // Only the corrected axis loses its speed, so a diagonal glide carries on along the other
        // one.
        MoveContent(fix);
        if (fix.x != 0) _velocity.x = 0;
        if (fix.y != 0) _velocity.y = 0;
    }
}

void ScrollRect::ScrollBy(Vector2 viewportDelta) {
    // Positions are compared after clamping, so pushing against an edge moves nothing and calls no
    // listener.
    Vector2 before = normalizedPosition();
    MoveContent({horizontal ? viewportDelta.x : 0, vertical ? viewportDelta.y : 0});
    Clamp();
    Vector2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Invoke(after);
}

float ScrollRect::verticalNormalizedPosition() const {
    CanvasRect view = View().rect(), c = ContentBounds();
    float range = c.height - view.height;
    if (range <= 1e-3f) return view.y > c.y ? 1.0f : 0.0f;
    // View bottom 0, content bottom -50, heights 100 and 300: 50 / 200 = 0.25.
    return Clamp01((view.y - c.y) / range);
}

float ScrollRect::horizontalNormalizedPosition() const {
    CanvasRect view = View().rect(), c = ContentBounds();
    float range = c.width - view.width;
    if (range <= 1e-3f) return view.x > c.x ? 1.0f : 0.0f;
    return Clamp01((view.x - c.x) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    CanvasRect view = View().rect(), c = ContentBounds();
    float range = c.height - view.height;
    if (range <= 0) return;
    // The inverse of the getter: 0.25 with a range of 200 puts the content's bottom 50 below the
    // view's. The clamped input already keeps the view covered, so Clamp is not called, and a
    // running glide continues from the new place.
    float targetMinY = view.y - Clamp01(v) * range;
    Vector2 before = normalizedPosition();
    MoveContent({0, targetMinY - c.y});
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    CanvasRect view = View().rect(), c = ContentBounds();
    float range = c.width - view.width;
    if (range <= 0) return;
    float targetMinX = view.x - Clamp01(v) * range;
    Vector2 before = normalizedPosition();
    MoveContent({targetMinX - c.x, 0});
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

namespace {
// A window-pixel delta in the viewport's space (y up).
Vector2 ToView(const RectTransform& view, const PointerEvent& e) {
    Canvas* canvas = view.canvas();
    if (!canvas) return {};
    // Mapping both ends and subtracting cancels any fixed offset between window and canvas.
    Vector2 a = canvas->ScreenToCanvas(e.position - e.delta), b = canvas->ScreenToCanvas(e.position);
    return view.LocalToCanvas().Inverse().MapVector(b - a);
}
}  // namespace

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    _dragging = true;
    _velocity = {};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!IsInteractable()) return;
    Vector2 d = ToView(View(), e);
    ScrollBy(d);
    float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        Vector2 v = d / dt;
        // Blends half of the newest speed in, smoothing uneven events: a steady 1000 units per
        // second reads 500, 750, 875. It runs after ScrollBy, whose clamping may have just zeroed
        // the old speed.
        _velocity = Vector2::Lerp(_velocity, v, 0.5f);
    }
    _lastDragTime = Time::unscaledTime();
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    _dragging = false;
    // A finger that stopped before lifting leaves no glide.
    if (!inertia || Time::unscaledTime() - _lastDragTime > 0.1) _velocity = {};
}

void ScrollRect::OnScroll(float steps) {
    if (!IsInteractable()) return;
    // Wheel up shows what is above: the content moves down. A horizontal-only view scrolls sideways.
    if (vertical)
        ScrollBy({0, -steps * wheelStep});
    else
        ScrollBy({steps * wheelStep, 0});
}

void ScrollRect::Update() {
    if (_dragging || (_velocity.x == 0 && _velocity.y == 0)) return;
    // Real time: scroll views keep gliding while the game is paused.
    float dt = Time::unscaledDeltaTime();
    ScrollBy(_velocity * dt);
    // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of 1000
    // is 135 after one second however many frames that took. The cut-off below 1 is needed because
    // the product alone only approaches zero.
    _velocity = _velocity * std::pow(decelerationRate, dt);
    if (_velocity.magnitude() < 1) _velocity = {};
}

}  // namespace engine
