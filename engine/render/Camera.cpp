/*
 * Keeps the lists of enabled cameras and converts between window pixels and world units. OnEnable
 * and OnDisable are the only places that add to or remove from the two lists, which hold plain
 * pointers. The projections all rest on PixelRect, so a change to its fitting or rounding moves
 * drawing bounds and point conversion together. Overloads without a size use the current Input
 * screen size.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"

namespace engine {

namespace {
// Enabled cameras in enable order (main() reads this), and the same in drawing order, kept between frames so
// that a frame neither allocates nor sorts to find its passes.
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}
std::vector<Camera*>& drawingOrder() {
    static std::vector<Camera*> list;
    return list;
}
// Enable orders are distinct, so no two listed cameras tie and the unstable std::sort still gives
// one fixed order.
bool DrawsBefore(const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->enableOrder() < b->enableOrder();
}
uint64_t g_enableCounter = 0;
Vector2 CurrentScreen() {
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}
}  // namespace

void Camera::OnEnable() {
    _enableOrder = ++g_enableCounter;
    cameras().push_back(this);
    drawingOrder().push_back(this);
}

void Camera::OnDisable() {
    for (auto* list : {&cameras(), &drawingOrder()})
        list->erase(std::remove(list->begin(), list->end(), this), list->end());
}

Camera* Camera::main() {
    for (Camera* c : cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return cameras().empty() ? nullptr : cameras().front();
}

const std::vector<Camera*>& Camera::AllCameras() {
    // Depths rarely change, and the list is a handful long: sorted again only when out of order.
    auto& list = drawingOrder();
    if (!std::is_sorted(list.begin(), list.end(), DrawsBefore)) std::sort(list.begin(), list.end(), DrawsBefore);
    return list;
}

RectF Camera::LetterboxRect(Vector2 screen, float aspect) {
    // A window without area, or a non-positive aspect, gets the full rectangle, which avoids
    // dividing by zero below.
    if (screen.x <= 0 || screen.y <= 0 || aspect <= 0) return {0, 0, 1, 1};
    float windowAspect = screen.x / screen.y;
    // A 2000x1000 window with aspect 1.6 gives w = 1.6 / 2 = 0.8 and bars of 0.1 at each side.
    if (windowAspect > aspect) {
        float w = aspect / windowAspect;
        return {(1 - w) / 2, 0, w, 1};
    }
    float h = windowAspect / aspect;
    return {0, (1 - h) / 2, 1, h};
}

RectF Camera::PixelRect(Vector2 screen) const {
    RectF r = rect;
    // Clamp the normalised rectangle into the window, as a viewport cannot leave it.
    float x0 = Clamp01(r.x), y0 = Clamp01(r.y), x1 = Clamp01(r.x + r.w), y1 = Clamp01(r.y + r.h);
    float px = x0 * screen.x, pw = (x1 - x0) * screen.x;
    // `rect` counts y upwards and pixels count down, so the top comes from y1: y 0, h 0.5 in a
    // 1000 px window gives py = 500, the lower half.
    float ph = (y1 - y0) * screen.y, py = (1 - y1) * screen.y;
    if (fixedAspect > 0 && pw > 0 && ph > 0) {
        if (pw / ph > fixedAspect) {
            float w = ph * fixedAspect;
            px += (pw - w) / 2;
            pw = w;
        } else {
            float h = pw / fixedAspect;
            py += (ph - h) / 2;
            ph = h;
        }
    }
    // Whole pixels, so the bars and the clip rectangle agree exactly.
    float left = std::round(px), top = std::round(py);
    // Edges are rounded, not the size, so viewports that share an edge before rounding still share
    // it afterwards.
    return {left, top, std::round(px + pw) - left, std::round(py + ph) - top};
}

RectF Camera::PixelRect() const {
    return PixelRect(CurrentScreen());
}

float Camera::HalfWidth(Vector2 screen) const {
    RectF vp = PixelRect(screen);
    return vp.h > 0 ? orthographicSize * vp.w / vp.h : 0;
}

float Camera::PixelsPerUnit(Vector2 screen) const {
    RectF vp = PixelRect(screen);
    return orthographicSize > 0 ? vp.h / (2 * orthographicSize) : 0;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s, Vector2 screen) const {
    RectF vp = PixelRect(screen);
    float ppu = PixelsPerUnit(screen);
    Vector3 c = transform().position();
    // A viewport without height or a non-positive orthographicSize has no scale to divide by; the
    // camera's position stands in.
    if (ppu <= 0) return c;
    return {c.x + (s.x - (vp.x + vp.w / 2)) / ppu, c.y - (s.y - (vp.y + vp.h / 2)) / ppu, c.z + s.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ScreenToWorldPoint(s, CurrentScreen());
}

Vector3 Camera::WorldToScreenPoint(Vector3 w, Vector2 screen) const {
    RectF vp = PixelRect(screen);
    float ppu = PixelsPerUnit(screen);
    Vector3 c = transform().position();
    // With 100 px per unit in a 1920x1080 viewport and the camera at the origin, world (1, 1)
    // lands at (1060, 440).
    return {vp.x + vp.w / 2 + (w.x - c.x) * ppu, vp.y + vp.h / 2 - (w.y - c.y) * ppu, w.z - c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    return WorldToScreenPoint(w, CurrentScreen());
}

RectF Camera::WorldView(Vector2 screen) const {
    Vector3 c = transform().position();
    float hw = HalfWidth(screen), hh = orthographicSize;
    return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

}  // namespace engine
