/*
 * Derives UI rects on demand from anchors, pivot and size delta, walking up through the parents to
 * a canvas. Only the Transform's local position is stored; the anchored position is the offset
 * between it and a reference point in the parent's rect. Changing a layout field therefore shifts
 * that offset for the element and can shift it for its descendants, which is why the setters run
 * inside KeepingAnchoredPositions. Corners are mapped to canvas space first, then to screen or
 * world by the Canvas.
 */
#include "engine/ui/RectTransform.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

namespace {
// Records the offsets of the whole subtree, since a changed rect moves the reference points of the
// children too. It has to run before the change, while the old values can still be derived.
void CollectSubtree(Transform& t, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    if (auto* rt = t.gameObject().GetComponent<RectTransform>()) out.emplace_back(rt, rt->anchoredPosition());
    for (Transform* c : t.children())
        CollectSubtree(*c, out);
}
}  // namespace

RectTransform& RectOf(GameObject& obj) {
    if (auto* rt = obj.GetComponent<RectTransform>()) return *rt;
    return *obj.AddComponent<RectTransform>();
}

Canvas* RectTransform::OwnCanvas() const {
    // Linked when the canvas wakes; before that (a scene still being built) the component is found directly,
    // so what a builder lays out under a sleeping canvas already sees the canvas's rect.
    return _rootCanvas ? _rootCanvas : gameObject().GetComponent<Canvas>();
}

CanvasRect RectTransform::ParentRect() const {
    if (Canvas* own = OwnCanvas()) return own->rootRect();  // a canvas's rect is its own parent region
    Transform* p = transform().parent();
    if (!p) return {};
    if (RectTransform* prt = p->gameObject().GetComponent<RectTransform>()) return prt->rect();
    if (Canvas* c = p->gameObject().GetComponent<Canvas>()) return c->rootRect();
    // A parent with neither component gives a default rect; the search does not go on to the
    // grandparent.
    return {};
}

// The point between the anchors at the pivot's fraction, in the parent's space. For a parent from
// -100 to 100, anchors 0.5 and 1 lie at 0 and 100, and pivot 0.5 gives 50.
Vector2 RectTransform::ReferencePointIn(const CanvasRect& p) const {
    Vector2 aMin{p.x + p.width * _anchorMin.x, p.y + p.height * _anchorMin.y};
    Vector2 aMax{p.x + p.width * _anchorMax.x, p.y + p.height * _anchorMax.y};
    return {aMin.x + (aMax.x - aMin.x) * _pivot.x, aMin.y + (aMax.y - aMin.y) * _pivot.y};
}

CanvasRect RectTransform::RectIn(const CanvasRect& p) const {
    if (Canvas* own = OwnCanvas()) return own->rootRect();
    float w = p.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    float h = p.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    // The pivot is the origin of the element's own space. A parent 200 wide, anchors 0.25 to 0.75
    // and size delta -20 give a width of 80, and pivot 0.5 puts x at -40.
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

CanvasRect RectTransform::rect() const {
    return RectIn(ParentRect());
}

Vector2 RectTransform::anchoredPosition() const {
    if (OwnCanvas()) return {};
    Vector3 local = transform().localPosition();
    Vector2 ref = ReferencePointIn(ParentRect());
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // An element that is a canvas takes its rect from the canvas, so its position is not set here.
    if (OwnCanvas()) return;
    Vector2 ref = ReferencePointIn(ParentRect());
    Vector3 local = transform().localPosition();
    transform().SetLocalPosition({ref.x + v.x, ref.y + v.y, local.z});
}

void RectTransform::CaptureAnchored(Anchored& out) {
    CollectSubtree(transform(), out);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    KeepingAnchoredPositions([&] { _anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    KeepingAnchoredPositions([&] { _anchorMax = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    KeepingAnchoredPositions([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
void RectTransform::SetPivot(Vector2 v) {
    KeepingAnchoredPositions([&] { _pivot = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    KeepingAnchoredPositions([&] { _sizeDelta = v; });
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                        Vector2 sizeDelta) {
    KeepingAnchoredPositions([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
        _pivot = pivot;
        _sizeDelta = sizeDelta;
    });
    // Comes last because the offset is measured from the new anchors and pivot.
    SetAnchoredPosition(anchoredPosition);
}

// In a parent 200 wide with pivot 0.5, insets of 10 left and 30 right give offset -10 and size
// delta -40, so the rect runs from 10 to 170.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    // With anchors 0..1 the rect is the parent's, shrunk by the insets; the pivot's offset follows.
    Set({0, 0}, {1, 1}, _pivot, {left * (1 - _pivot.x) - right * _pivot.x, bottom * (1 - _pivot.y) - top * _pivot.y},
        {-(left + right), -(bottom + top)});
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

Affine2 RectTransform::LocalToCanvas() const {
    Affine2 m;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // Stops before the canvas's own transform is applied, so the result stays in canvas units.
        if (t->gameObject().GetComponent<Canvas>()) return m;
        Vector3 p = t->localPosition(), s = t->localScale();
        // Each ancestor multiplies from the left, so the element's own transform acts on a point
        // first.
        m = Affine2::TRS({p.x, p.y}, t->localRotation(), {s.x, s.y}) * m;
    }
    return m;
}

// Corners run around the rect from its minimum x and y, so 0 and 2 are opposite; ScreenCentre and
// IsInsideItsMasks average those two for the middle.
void RectTransform::GetCanvasCorners(Vector2 out[4]) const {
    CanvasRect r = rect();
    Affine2 m = LocalToCanvas();
    out[0] = m.Map({r.x, r.y});
    out[1] = m.Map({r.x + r.width, r.y});
    out[2] = m.Map({r.x + r.width, r.y + r.height});
    out[3] = m.Map({r.x, r.y + r.height});
}

Vector2 RectTransform::ScreenCentre() const {
    Canvas* cv = canvas();
    if (!cv) return {};
    cv->UpdatePlacement();
    Vector2 c[4];
    GetCanvasCorners(c);
    return cv->CanvasToScreen({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Vector2 c[4];
    GetCanvasCorners(c);
    Canvas* cv = canvas();
    // Without a canvas, the corners pass through unconverted.
    for (int i = 0; i < 4; ++i)
        out[i] = cv ? cv->CanvasToWorld(c[i]) : Vector3(c[i]);
}

}  // namespace engine
