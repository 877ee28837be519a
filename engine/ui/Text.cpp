/*
 * Measures, fits and places a label. Draw picks a font size in canvas units, rasterizes the text
 * at the matching pixel size, then converts the raster's size back to element units to align it in
 * the rect. Best fit searches for the size by measuring the text repeatedly and keeps its last
 * answer, so an unchanged label costs only a comparison per draw.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/text/FontCache.hpp"
#include "engine/text/TextRasterizer.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace engine {

namespace {
struct Block {
    float width = 0, height = 0;
};
// The block a text takes at `size` canvas units, wrapped at `wrapWidth` (0: no wrapping).
Block Measure(const std::string& text, FontFace face, int size, float wrapWidth, float lineSpacing) {
    Font* font = FontCache::Get(face, std::max(1, size));
    if (!font || text.empty()) return {};
    // Kept from call to call: a label whose text changes is measured at several sizes in the frame it changes.
    static std::vector<std::string> lines;
    const size_t count = TextRasterizer::WrapLines(*font, text, static_cast<int>(std::floor(wrapWidth)), lines);
    Block b;
    // The block is as wide as its widest line.
    for (size_t i = 0; i < count; ++i)
        b.width = std::max(b.width, static_cast<float>(font->MeasureWidth(lines[i])));
    float skip = std::max(1.0f, std::round(static_cast<float>(font->lineHeight()) * lineSpacing));
    // The last line takes the font's full height and those before it one line step each: three
    // lines with a step of 60 and a height of 38 make 158.
    b.height = skip * static_cast<float>(count - 1) + static_cast<float>(font->height());
    return b;
}
}  // namespace

bool Text::Fits(int size, const CanvasRect& rect) const {
    // A width of 0 would mean no wrapping, so a collapsed rect is measured at 1 instead. The half
    // unit of slack below absorbs rounding.
    Block b = Measure(text, fontStyle, size, wrap ? std::max(1.0f, rect.width) : 0, lineSpacing);
    return b.height <= rect.height + 0.5f && b.width <= rect.width + 0.5f;
}

int Text::FittedSize(const CanvasRect& rect) const {
    if (!bestFit || text.empty()) return fontSize;
    if (_fitFor == fontSize && _fitText == text && _fitRect == rect) return _fitSize;
    // Taking the smaller of the two keeps the search range valid when minFontSize exceeds
    // fontSize.
    int lo = std::max(1, std::min(minFontSize, fontSize)), hi = fontSize;
    if (Fits(hi, rect)) {
        lo = hi;
    } else {
        // The largest size that fits, or the smallest allowed.
        while (lo < hi) {
            // Rounding up is what ends the loop: with lo 10 and hi 11, rounding down would give 10
            // and lo = mid would never advance. From 10..36 with 20 as the largest fit, it tries
            // 23, 16, 19, 21 and 20. The search relies on every size below a fitting one fitting
            // too.
            int mid = (lo + hi + 1) / 2;
            if (Fits(mid, rect))
                lo = mid;
            else
                hi = mid - 1;
        }
    }
    _fitFor = fontSize;
    _fitText = text;
    _fitRect = rect;
    _fitSize = lo;
    return lo;
}

Vector2 Text::PreferredSize() const {
    Block b = Measure(text, fontStyle, fontSize, 0, lineSpacing);
    return {b.width, b.height};
}

void Text::Draw(UiDrawContext& ctx, const CanvasRect& rect) const {
    if (text.empty()) return;
    const float ppu = ctx.pixelsPerUnit();
    if (ppu <= 0) return;
    TextStyle style;
    style.face = fontStyle;
    // Size 36 at 1.5 pixels per unit is rasterized at 54 pixels.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(FittedSize(rect)) * ppu)));
    style.wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(rect.width * ppu + 0.5f))) : 0;
    style.align = HorizontalOf(alignment);
    style.lineSpacing = lineSpacing;
    const RenderedText& rendered = TextRasterizer::Render(text, style);
    if (!rendered.drawable()) return;
    const float w = static_cast<float>(rendered.width) / ppu, h = static_cast<float>(rendered.height) / ppu;
    float x = 0, y = 0;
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
    // Drawn first so that it lies behind the text. Multiplying by the text's alpha makes the
    // shadow fade with its label.
    if (shadowColor.a > 0)
        ctx.DrawText(rendered, {x + shadowOffset.x, y + shadowOffset.y, w, h},
                     {shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * color.a});
    ctx.DrawText(rendered, {x, y, w, h}, color);
}

}  // namespace engine
