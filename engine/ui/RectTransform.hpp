// The layout of a UI element inside its parent's rectangle, in canvas units (reference pixels).
//
// anchorMin/anchorMax pick a region of the parent's rect (0..1 on each axis); sizeDelta is what the element's
// size adds to that region; pivot (0..1 of the element's own rect) is the point the element's transform
// position names; anchoredPosition is the pivot's offset from the anchor reference point (the region's point
// at the pivot's fraction).
//
// The Transform's local position stays the one truth of where an element is (game code moves UI objects
// through their transforms, and a camera-space canvas gives them world positions): anchoredPosition is read
// from it and written to it. Changing a rect's size, anchors or pivot keeps the anchoredPosition of the
// element and of every element below it, so children anchored to a corner follow the corner.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/CanvasRect.hpp"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // All of it at once, in the order that keeps the meaning of each value.
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);
    // Anchors to the parent's whole rect with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The element's rect in its own local space (origin at the pivot).
    CanvasRect rect() const;
    Vector2 size() const { return rect().size(); }
    // The same, from a known parent rect (the layout walk passes it down).
    CanvasRect RectIn(const CanvasRect& parentRect) const;
    // The anchor reference point in the parent's local space.
    Vector2 ReferencePointIn(const CanvasRect& parentRect) const;
    // The parent's rect in the parent's local space (the canvas's rect at the top).
    CanvasRect ParentRect() const;

    // The element's map to its canvas's space, and its rect's corners there (lower left first, counter-
    // clockwise). Null canvas when the element is under none.
    Affine2 LocalToCanvas() const;
    Canvas* canvas() const;
    void GetCanvasCorners(Vector2 out[4]) const;
    // Corners in world units, through the canvas's placement (camera plane or the overlay's origin).
    void GetWorldCorners(Vector3 out[4]) const;
    // The window pixel at the middle of the rect, where a finger would touch it (the canvas placed first);
    // (0, 0) under no canvas.
    Vector2 ScreenCentre() const;

private:
    friend class Canvas;
    using Anchored = std::vector<std::pair<RectTransform*, Vector2>>;
    template <class F>
    void KeepingAnchoredPositions(F&& change) {
        Anchored kept;
        CaptureAnchored(kept);
        change();
        for (auto& [rt, pos] : kept)
            rt->SetAnchoredPosition(pos);
    }
    void CaptureAnchored(Anchored& out);
    Canvas* OwnCanvas() const;
    Canvas* _rootCanvas = nullptr;  // set when this is a canvas's own rect
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
};

// The RectTransform of a GameObject, added when missing.
RectTransform& RectOf(GameObject& obj);

}  // namespace engine
