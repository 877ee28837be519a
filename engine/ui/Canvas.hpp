// The root of a UI tree. Its rect is the 1920x1080 reference canvas scaled uniformly to fit its viewport
// (a camera's viewport, or the whole window), widened or heightened to fill it when the viewport is not
// 16:9 so that stretched covers still reach the edges. Canvas units are reference pixels, y up, origin at
// the canvas centre.
//
// A camera-space canvas lies in its camera's plane at 100 reference pixels per world unit (at the game's
// camera size of 5.4): its object follows the camera and is scaled by 1/100, so every UI transform has a
// world position, and moving a tab button by (0, 0.15, 0) moves it 15 reference pixels. An overlay canvas,
// or a camera-space canvas with no camera, covers the whole window, its object at the world origin with the
// same 1/100 scale. Canvases draw and hit-test by sortingOrder (higher on top), in the sorting space that
// sprites use; the UI below a canvas draws in sibling order.
#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.hpp"
#include "engine/ui/CanvasRect.hpp"

namespace engine {

class Camera;
class RectTransform;

// A rectangle in window pixels, origin top left, y down.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

class Canvas : public Renderer2D {
public:
    enum class RenderMode { Overlay, CameraSpace };
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;
    static constexpr float kUnitsPerWorldUnit = 100;  // at camera size 5.4

    RenderMode renderMode = RenderMode::Overlay;
    Camera* worldCamera = nullptr;
    // sortingOrder (from Renderer2D): higher canvases draw over lower ones and take the pointer first.

    // Window pixels the canvas covers.
    ScreenRect viewport() const;
    // Window pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's own rect, centred on its origin.
    CanvasRect rootRect() const;
    Vector2 ScreenToCanvas(Vector2 windowPixels) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    // World position of a canvas point (through the canvas object's placement).
    Vector3 CanvasToWorld(Vector2 canvasPoint) const;

    // Fits the rect to the viewport and places the canvas object; the event system and the renderer call it
    // every frame before they read the layout.
    void UpdatePlacement();
    RectTransform& rectTransform() const { return *_rect; }
    // Registration order: ties of sortingOrder draw in it (later on top).
    uint64_t order() const { return _order; }

    // Enabled canvases under an active object, highest sortingOrder first (ties: latest first), which is
    // the order pointers look for their target in. The list is made again by the next call.
    static const std::vector<Canvas*>& TopDown();

    bool overlay() const override { return !(renderMode == RenderMode::CameraSpace && worldCamera); }
    void Submit(DrawList& list) override;
    void Place(const Camera* pass) override;

    void Awake() override;
    void OnRendererEnable() override;
    void OnRendererDisable() override;
    void OnDestroy() override;

private:
    void Link();
    RectTransform* _rect = nullptr;
    Vector2 _size{kReferenceWidth, kReferenceHeight};
    uint64_t _order = 0;
};

// Creates a root object with a Canvas (and its rect) ready for UI children.
Canvas* CreateCanvas(World& world, const std::string& name, int sortingOrder = 0,
                     Canvas::RenderMode mode = Canvas::RenderMode::Overlay, Camera* camera = nullptr);

}  // namespace engine
