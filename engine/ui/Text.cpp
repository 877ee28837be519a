#include "engine/ui/Text.hpp"

#include <cmath>

#include "engine/text/TextRasterizer.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace engine {

void Text::Draw(UiDrawContext& ctx, const CanvasRect& rect) const {
    if (text.empty()) return;
    const float ppu = ctx.pixelsPerUnit();
    if (ppu <= 0) return;
    TextStyle style;
    style.face = fontStyle;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    style.wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(rect.width * ppu + 0.5f))) : 0;
    style.align = HorizontalOf(alignment);
    style.lineSpacing = lineSpacing;
    const RenderedText& rendered = TextRasterizer::Render(text, style);
    if (!rendered.surface) return;
    const float w = rendered.width / ppu, h = rendered.height / ppu;
    float x = rect.x, y = rect.y;
    switch (HorizontalOf(alignment)) {
        case HorizontalAlign::Left:
            x = rect.x;
            break;
        case HorizontalAlign::Center:
            x = rect.x + (rect.width - w) * 0.5f;
            break;
        case HorizontalAlign::Right:
            x = rect.x + rect.width - w;
            break;
    }
    switch (VerticalOf(alignment)) {
        case VerticalAlign::Upper:
            y = rect.y + rect.height - h;
            break;
        case VerticalAlign::Middle:
            y = rect.y + (rect.height - h) * 0.5f;
            break;
        case VerticalAlign::Lower:
            y = rect.y;
            break;
    }
    ctx.DrawText(rendered, {x, y, w, h}, color);
}

}  // namespace engine
