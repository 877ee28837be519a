// An orthographic camera looking down -z at the plane of the game. Its view is `orthographicSize` world units
// from the centre to the top edge (5.4: the 16:9 view spans x -9.6...9.6, y -5.4...5.4, 100 px per unit at
// 1080p). `rect` is its viewport in normalised window coordinates, (0,0) bottom-left as the game's letterbox
// arithmetic writes it. With `fixedAspect` set (16:9 by default) the viewport is further fitted, centred, to
// that aspect, so the picture keeps its shape at every window size and the rest stays black.
// Cameras draw in order of `depth` (smaller first). Screen points are window pixels, origin top-left, as
// Input reports them.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.4f;
    RectF rect{0, 0, 1, 1};
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    float depth = 0;
    float fixedAspect = 16.0f / 9.0f;  // 0: use the viewport's own aspect
    bool clearBackground = true;       // false: draw over what earlier cameras drew

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();
    // Enabled cameras in drawing order (depth, then enable order). The list changes when a camera is enabled
    // or disabled: copy it to keep it across such a change.
    static const std::vector<Camera*>& AllCameras();

    // The viewport in window pixels (y down) for a window of the given size.
    RectF PixelRect(Vector2 screenSize) const;
    RectF PixelRect() const;  // for the current screen size (Input::screenWidth/Height)
    // World units per half-width of the view.
    float HalfWidth(Vector2 screenSize) const;
    // Screen pixels per world unit.
    float PixelsPerUnit(Vector2 screenSize) const;

    // z of the result is the camera's own z; z of the input is ignored.
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // z of the result is the distance in front of the camera (world z - camera z).
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world rectangle the camera sees (for culling), x/y the bottom-left.
    RectF WorldView(Vector2 screenSize) const;

    // The normalised rectangle (bottom-left origin) of the largest centred area of `aspect` in a window of the
    // given size: bars at the top and bottom for a tall window, at the sides for a wide one.
    static RectF LetterboxRect(Vector2 screenSize, float aspect = 16.0f / 9.0f);

    void OnEnable() override;
    void OnDisable() override;

    // Order of enabling, for ties in depth.
    uint64_t enableOrder() const { return _enableOrder; }

private:
    uint64_t _enableOrder = 0;
};

}  // namespace engine
