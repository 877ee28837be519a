/*
 * Draws a text as one textured quad in world space. Submit picks a pixel size from the size on
 * screen, has the text rasterized at it, then scales the picture back to world units by the font's
 * line height.
 */
#include "engine/render/TextMesh.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/TextTextures.hpp"
#include "engine/text/FontCache.hpp"
#include "engine/text/TextRasterizer.hpp"

namespace engine {

void TextMesh::Submit(DrawList& list) {
    // Returning here or at the texture check leaves _size as an earlier call set it.
    if (!Graphics::Current() || text.empty() || color.a <= 0 || characterSize <= 0 || list.pixelsPerUnit() <= 0) return;
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    // Rasterize at the size the text covers on screen, in steps of 2 px so a growing number does not
    // rasterize every frame.
    float screenPx = characterSize * std::fabs(scale.y) * list.pixelsPerUnit();
    // 25 px gives lround(12.5) = 13, so 26; 5 px gives 6, raised to the minimum of 8.
    int pixelSize = std::max(8, static_cast<int>(std::lround(screenPx / 2)) * 2);
    TextStyle style;
    style.face = face;
    style.pixelSize = pixelSize;
    style.align = alignment;
    const RenderedText& rendered = TextRasterizer::Render(text, style);
    const Texture* texture = TextTextures::For(rendered);
    if (!texture) return;
    Font* font = FontCache::Get(face, pixelSize);
    float line = font ? static_cast<float>(font->lineHeight()) : static_cast<float>(pixelSize);
    // One line of text is characterSize units high before scaling: at 0.5 with a 40 px line, an 80
    // px picture becomes 1 unit.
    float unitsPerPixel = characterSize / std::max(1.0f, line);
    _size = {static_cast<float>(rendered.width) * unitsPerPixel, static_cast<float>(rendered.height) * unitsPerPixel};

    Quad q;
    q.space = Space::World;
    q.texture = texture;
    Vector3 p = t.position();
    q.position = {p.x, p.y};
    // _size stays unscaled; the scale enters the quad here as an absolute value, so a negative one
    // does not mirror the text.
    q.size = {_size.x * std::fabs(scale.x), _size.y * std::fabs(scale.y)};
    HorizontalAlign h = HorizontalOf(anchor);
    VerticalAlign v = VerticalOf(anchor);
    q.pivot = {h == HorizontalAlign::Left     ? 0.0f
               : h == HorizontalAlign::Center ? 0.5f
                                              : 1.0f,
               v == VerticalAlign::Lower    ? 0.0f
               : v == VerticalAlign::Middle ? 0.5f
                                            : 1.0f};
    q.rotation = t.rotation();
    q.color = color;
    q.sortingOrder = sortingOrder;
    q.z = p.z;
    list.Add(q);
}

}  // namespace engine
