// Turns a canvas's tree into draws: walks it in sibling order (a parent before its children), applies the
// render-time looks of buttons (pressed, hover, greyed) and the clipping of RectMasks, lets every graphic emit
// its commands, draws the caret of a focused input field, and hands the result to the frame's draw queue as
// screen-space quads at the canvas's sorting order. Text blocks become textures here, kept while drawn.
#pragma once

#include <cstddef>

namespace engine {

class Canvas;
class DrawList;
class UiDrawContext;

class UiRenderer {
public:
    // The canvas's draw commands for this frame, in drawing order (tests read them without a renderer).
    static void Collect(Canvas& canvas, UiDrawContext& ctx);
    static void Submit(Canvas& canvas, DrawList& list);
    // Drops the text textures (they belong to the current Graphics; call it when that is replaced).
    static void ForgetTextures();
    static size_t textTextureCount();
};

}  // namespace engine
