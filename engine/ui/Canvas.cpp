/*
 * Maps between window pixels, canvas units and world units, and keeps the list of enabled
 * canvases. The viewport yields a scale, the scale yields the rect's size, and UpdatePlacement
 * stores that size and moves the canvas object to match. The screen conversions recompute from the
 * live viewport, while rootRect and CanvasToWorld rely on the last placement, so that has to run
 * first. Submit and Place refresh it for their own pass.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiRenderer.hpp"

namespace engine {

namespace {
std::vector<Canvas*>& Registered() {
    static auto* list = new std::vector<Canvas*>();
    return *list;
}
uint64_t g_nextOrder = 1;

// The camera's viewport in window pixels, its orthographic half height and its position.
bool CameraView(const Camera* camera, ScreenRect& vp, float& orthoSize, Vector3& pos) {
    if (!camera) return false;
    RectF r = camera->PixelRect();
    vp = {r.x, r.y, r.w, r.h};
    orthoSize = camera->orthographicSize;
    pos = camera->transform().position();
    return true;
}
}  // namespace

ScreenRect Canvas::viewport() const {
    ScreenRect vp{0, 0, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
    if (renderMode == RenderMode::CameraSpace && worldCamera) {
        float size = 0;
        Vector3 pos;
        CameraView(worldCamera, vp, size, pos);
    }
    return vp;
}

// The smaller ratio wins, so the reference area fits whole: a 2560x1080 viewport gives min(1.33,
// 1) = 1 and a canvas 2560 units wide. The floor keeps the callers' divisions finite when the
// viewport has no size.
float Canvas::scaleFactor() const {
    ScreenRect vp = viewport();
    float s = std::min(vp.width / kReferenceWidth, vp.height / kReferenceHeight);
    return s > 1e-6f ? s : 1e-6f;
}

CanvasRect Canvas::rootRect() const {
    return {-_size.x * 0.5f, -_size.y * 0.5f, _size.x, _size.y};
}

// Window y runs down and canvas y up, hence the minus: in a 1920x1080 overlay, (960, 0) becomes
// (0, 540).
Vector2 Canvas::ScreenToCanvas(Vector2 windowPixels) const {
    ScreenRect vp = viewport();
    float s = scaleFactor();
    return {(windowPixels.x - (vp.x + vp.width * 0.5f)) / s, -(windowPixels.y - (vp.y + vp.height * 0.5f)) / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    ScreenRect vp = viewport();
    float s = scaleFactor();
    return {vp.x + vp.width * 0.5f + canvasPoint.x * s, vp.y + vp.height * 0.5f - canvasPoint.y * s};
}

// Only scale and position enter, so the canvas object must stay unrotated; at scale 0.01 and the
// origin, (100, 50) becomes (1, 0.5).
Vector3 Canvas::CanvasToWorld(Vector2 canvasPoint) const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Vector3 o = t.position();
    return {o.x + canvasPoint.x * s.x, o.y + canvasPoint.y * s.y, o.z};
}

void Canvas::UpdatePlacement() {
    if (!_rect) Link();
    ScreenRect vp = viewport();
    float s = scaleFactor();
    Vector2 size{vp.width / s, vp.height / s};
    // Differences under a thousandth of a unit count as rounding noise and leave the children
    // alone.
    if (std::fabs(size.x - _size.x) > 1e-3f || std::fabs(size.y - _size.y) > 1e-3f) {
        // Children anchored to an edge follow it: their anchored positions are kept across the resize.
        _rect->KeepingAnchoredPositions([&] { _size = size; });
    }
    float unit = 1.0f / kUnitsPerWorldUnit;
    Vector3 pos{0, 0, transform().localPosition().z};
    if (renderMode == RenderMode::CameraSpace && worldCamera) {
        ScreenRect camVp;
        float ortho = 0;
        Vector3 camPos;
        if (CameraView(worldCamera, camVp, ortho, camPos) && ortho > 0) {
            // Size 5.4 gives 10.8 / 1080 = 0.01, the overlay's unit; size 2.7 gives half that.
            unit = 2 * ortho / kReferenceHeight;
            pos = {camPos.x, camPos.y, pos.z};
        }
    }
    transform().SetLocalPosition(pos);
    transform().SetLocalScale({unit, unit, 1});
}

void Canvas::Link() {
    _rect = &RectOf(gameObject());
    _rect->_rootCanvas = this;
}

void Canvas::Awake() {
    Link();
    EventSystem::EnsureInstalled(gameObject().world());
    UpdatePlacement();
}

void Canvas::OnRendererEnable() {
    auto& list = Registered();
    // A canvas already listed keeps its order; one re-enabled gets a higher number and rises above
    // its sortingOrder ties.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
        _order = g_nextOrder++;
    }
}

void Canvas::OnRendererDisable() {
    auto& list = Registered();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// A destroyed canvas must not stay listed as a dangling pointer.
void Canvas::OnDestroy() {
    OnRendererDisable();
}

void Canvas::Submit(DrawList& list) {
    // A camera-space canvas draws in its own camera's pass only.
    if (!overlay() && list.camera() != worldCamera) return;
    UpdatePlacement();
    UiRenderer::Submit(*this, list);
}

void Canvas::Place(const Camera* pass) {
    if (!overlay() && pass != worldCamera) return;
    UpdatePlacement();
}

const std::vector<Canvas*>& Canvas::TopDown() {
    static std::vector<Canvas*> out;  // kept for its capacity: a frame asks for it several times
    out.clear();
    for (Canvas* c : Registered())
        if (c->isActiveAndEnabled() && !c->gameObject().destroyed()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        // Unique among listed canvases, so ties never depend on how std::sort arranges equals.
        return a->_order > b->_order;
    });
    return out;
}

Canvas* CreateCanvas(World& world, const std::string& name, int sortingOrder, Canvas::RenderMode mode, Camera* camera) {
    GameObject* go = world.CreateObject(name);
    RectOf(*go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->renderMode = mode;
    canvas->worldCamera = camera;
    // Mode and camera are set after AddComponent, so any earlier placement used the overlay
    // defaults.
    canvas->UpdatePlacement();
    return canvas;
}

}  // namespace engine
