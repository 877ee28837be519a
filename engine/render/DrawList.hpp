// The one draw queue of a frame. Sprites, lines, world texts and UI canvases all submit into it and share one
// sorting-order space: items are drawn by sorting order (smaller first), then, within an order, larger z
// first, then by sub-order (the parts of one character), then in submission order. World items are culled against the
// camera's view.
//
// A frame has one pass per enabled camera (in depth order) and then one overlay pass for screen-space canvases
// (camera() is null there). Each pass asks every enabled Renderer2D to submit; world-space renderers submit in
// camera passes only, overlay renderers in the overlay pass only. This is also the API the UI toolkit uses:
//
//   void MyCanvas::Submit(DrawList& list) {
//       Quad q;
//       q.space = list.camera() ? Space::World : Space::Screen;
//       q.texture = sprite->texture; q.source = sprite->sourceRect();
//       q.position = pivotPoint; q.size = size; q.pivot = {0.5f, 0.5f};
//       q.rotation = degrees; q.color = tint; q.sortingOrder = canvasOrder; q.clip = scrollViewRect;
//       list.Add(q);
//   }
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Camera;

// World: units, y up (a camera pass only). Screen: window pixels, y down, origin top-left.
enum class Space { World, Screen };

struct Quad {
    Space space = Space::World;
    const Texture* texture = nullptr;  // null: a flat rectangle of `color`
    RectF source;                      // texture pixels; empty: the whole texture
    // Instead of texture and source: the part `uv` (fractions of its rectangle, y down) of a sprite. The source
    // is then taken from the sprite when the picture is drawn: a picture drawn for the first time gets its
    // pixels (and its exact size) only then.
    const Sprite* sprite = nullptr;
    RectF uv{0, 0, 1, 1};
    Vector2 position;           // where the pivot goes
    Vector2 size;               // in the space's units
    Vector2 pivot{0.5f, 0.5f};  // fraction of the size, (0,0) the image's bottom-left, (1,1) top-right
    float rotation = 0;         // degrees counter-clockwise as seen on screen, about the pivot
    bool flipX = false, flipY = false;
    Color color = Color::white();
    int sortingOrder = 0;
    float z = 0;                // within a sorting order, larger z is drawn first
    int subOrder = 0;           // within the same order and z (a character's parts), smaller first
    std::optional<RectF> clip;  // in the quad's space (World: x/y bottom-left; Screen: top-left)
    // None for a picture opaque wherever it is drawn (a background layer): the same pixels for less work. A
    // tint that is not fully opaque blends all the same, so fading such a layer still shows what is under it.
    BlendMode blend = BlendMode::Blend;
};

// A line strip in world units (LineRenderer): drawn as a quad per segment with round-free joints.
struct Polyline {
    const std::vector<Vector3>* points = nullptr;
    float width = 0.1f;
    const Texture* texture = nullptr;  // stretched along each segment; null: flat colour
    Color color = Color::white();
    int sortingOrder = 0;
    float z = 0;
    int subOrder = 0;
};

class DrawList {
public:
    // The camera of this pass; null in the overlay pass.
    const Camera* camera() const { return _camera; }
    Vector2 screenSize() const { return _screen; }
    // The pass's viewport in window pixels.
    const RectF& viewport() const { return _viewport; }
    // Screen pixels per world unit in this pass (0 in the overlay pass).
    float pixelsPerUnit() const { return _ppu; }

    void Add(const Quad& q);
    void Add(const Polyline& line);
    // A sprite at a world pivot position, rotated (degrees) and scaled.
    void AddSprite(const Sprite& sprite, Vector3 position, float rotation, Vector2 scale, Color color, int sortingOrder,
                   bool flipX = false, bool flipY = false, int subOrder = 0, BlendMode blend = BlendMode::Blend);

    // Culling counts of this pass (tests, benchmarks).
    int submitted() const { return _submitted; }
    int culled() const { return _culled; }

    // --- used by Graphics --------------------------------------------------
    void BeginPass(const Camera* camera, Vector2 screenSize, RectF viewport);
    void Flush(RenderBackend& backend);  // sorts and hands everything to the backend, then empties
    // Converts a world point to window pixels in this pass.
    Vector2 ToScreen(Vector2 world) const;

private:
    struct Item {  // in submission order; the sort keeps it among equals
        int order;
        float z;
        int sub;
        uint32_t index;  // into _quads or _lines
        bool line;
    };
    bool Cull(const RectF& worldBounds);
    void PushQuad(ScreenQuad q, const RectF* clipValue, int order, float z, int sub);
    void Sort();
    void RealizePending();

    const Camera* _camera = nullptr;
    Vector2 _screen;
    RectF _viewport;
    RectF _view;  // world, bottom-left origin
    Vector2 _camPos;
    float _ppu = 0;
    int _submitted = 0, _culled = 0;
    std::vector<Item> _items;
    std::vector<ScreenQuad> _quads;
    std::vector<int> _quadClip;  // index into _clips or -1
    std::vector<RectF> _clips;
    struct LineItem {
        const Texture* texture = nullptr;
        RectF clip;
        uint32_t first = 0, count = 0;
    };
    std::vector<LineItem> _lines;
    std::vector<ScreenVertex> _vertices;
    // Quads of sprites whose pictures were still pending when submitted: their source is taken again once the
    // pictures are made.
    struct LateSource {
        uint32_t quad = 0;
        const Sprite* sprite = nullptr;
        RectF uv;
    };
    std::vector<LateSource> _late;
    std::vector<const Texture*> _pending;
    // The drawing order: indices into _items, from a sort of packed keys (kept for their capacity).
    std::vector<uint32_t> _sorted;
    std::vector<uint64_t> _keys;
    std::vector<int> _orders;
};

// Base of everything that draws: registered with Graphics while active and enabled, and asked to submit in
// every pass. Registration cannot be forgotten by a subclass: OnEnable/OnDisable are final here and call
// OnRendererEnable/OnRendererDisable for the subclass's own work.
class Renderer2D : public Component {
public:
    int sortingOrder = 0;
    // Overlay renderers (screen-space canvases) submit in the overlay pass instead of the camera passes.
    virtual bool overlay() const { return false; }
    // Called once per pass; add items to the list.
    virtual void Submit(DrawList& list) = 0;
    // Called instead of Submit, once per pass, in a frame that is not drawn (Graphics::SetDrawing): do what a
    // pass must do even when nothing is shown (a canvas places itself). `pass` is the camera, null in the
    // overlay pass.
    virtual void Place(const Camera* pass) { (void)pass; }

    void OnEnable() final;
    void OnDisable() final;
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

private:
    friend class Graphics;
    int _slot = -1;
};

}  // namespace engine
