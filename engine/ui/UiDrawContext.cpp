/*
 * Turns rects in element space into draw commands in window pixels. Each call maps the four
 * corners through the current transform and stamps the command with the tint, clip, source and
 * sorting order set on the context at that moment, so callers must set these before drawing.
 * Commands are appended in call order, which is the drawing order.
 */
#include "engine/ui/UiDrawContext.hpp"

#include <cmath>

#include "engine/text/TextRasterizer.hpp"

namespace engine {

namespace {
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

float UiDrawContext::pixelsPerUnit() const {
    // The root of the determinant is the geometric mean of the two axis scales: 2 by 8 gives 4.
    // The absolute value is needed because a map that flips y has a negative determinant.
    return std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
}

void UiDrawContext::DrawQuad(const CanvasRect& localRect, Color color, const Sprite* sprite, CanvasRect uv) {
    if (localRect.width <= 0 || localRect.height <= 0) return;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Quad;
    c.corners[0] = toScreen.Map({localRect.x, localRect.y});
    c.corners[1] = toScreen.Map({localRect.x + localRect.width, localRect.y});
    c.corners[2] = toScreen.Map({localRect.x + localRect.width, localRect.y + localRect.height});
    c.corners[3] = toScreen.Map({localRect.x, localRect.y + localRect.height});
    c.uv = uv;
    c.color = Multiply(color, tint);
    c.sprite = sprite;
    c.clipped = clipped;
    c.clip = clip;
    c.source = current;
    c.canvasSortingOrder = canvasSortingOrder;
    // Tested after tinting, so a graphic faded out by its tint leaves no command.
    if (c.color.a <= 0) return;
    commands.push_back(c);
}

void UiDrawContext::DrawText(const RenderedText& text, const CanvasRect& localRect, Color color) {
    if (!text.drawable()) return;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.corners[0] = toScreen.Map({localRect.x, localRect.y});
    c.corners[1] = toScreen.Map({localRect.x + localRect.width, localRect.y});
    c.corners[2] = toScreen.Map({localRect.x + localRect.width, localRect.y + localRect.height});
    c.corners[3] = toScreen.Map({localRect.x, localRect.y + localRect.height});
    c.color = Multiply(color, tint);
    // Only the address is kept, so the rendered text must outlive the command list.
    c.text = &text;
    c.clipped = clipped;
    c.clip = clip;
    c.source = current;
    c.canvasSortingOrder = canvasSortingOrder;
    if (c.color.a <= 0) return;
    commands.push_back(c);
}

}  // namespace engine
