// What the UI draws in one frame, as a flat list of commands in window pixels, in drawing order (canvases by
// sorting order, then sibling order). Graphics emit commands through the context's current map (element space
// to window pixels), tint and clip; the renderer then turns the list into draws. Tests read the list.
#pragma once

#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasRect.hpp"

namespace engine {

class Graphic;
struct Sprite;
struct RenderedText;

struct UiDrawCommand {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    Vector2 corners[4];         // window pixels: lower left, lower right, upper right, upper left of the source
    CanvasRect uv{0, 0, 1, 1};  // the part of the sprite shown (0..1, y down from the sprite's top)
    Color color;
    const Sprite* sprite = nullptr;      // Quad: null draws a flat colour
    const RenderedText* text = nullptr;  // Text
    bool clipped = false;
    ScreenRect clip;  // window pixels, when clipped
    const Graphic* source = nullptr;
    int canvasSortingOrder = 0;
};

class UiDrawContext {
public:
    // Element space to window pixels.
    Affine2 toScreen;
    Color tint = Color::white();
    bool clipped = false;
    ScreenRect clip;
    const Graphic* current = nullptr;
    int canvasSortingOrder = 0;

    // Window pixels per element unit (text is rasterized at this size to stay crisp).
    float pixelsPerUnit() const;
    void DrawQuad(const CanvasRect& localRect, Color color, const Sprite* sprite = nullptr,
                  CanvasRect uv = {0, 0, 1, 1});
    void DrawText(const RenderedText& text, const CanvasRect& localRect, Color color);

    std::vector<UiDrawCommand> commands;
};

}  // namespace engine
