/*
 * Walks a canvas's element tree into a flat command list, then turns that list into screen quads.
 * Collect sets up the canvas-to-window map and starts Visit, which goes depth first, passing the
 * matrix, parent rect and tint down by argument while the clip lives on the shared context and is
 * restored on the way out. Submit reads the finished commands in order, derives size, rotation and
 * mirroring from their corners, and snaps unrotated ones to whole pixels.
 */
#include "engine/ui/UiRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/TextTextures.hpp"
#include "engine/text/FontCache.hpp"
#include "engine/text/TextRasterizer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace engine {

namespace {

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rects that don't overlap give zero size, never a negative one: 0..10 and 20..30 yield a
    // width of 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The caret sits after the last character of the field's text, on its last line.
void DrawCaret(UiDrawContext& ctx, const InputField& field, const CanvasRect& fieldRect, const Affine2& fieldToCanvas,
               const Affine2& canvasToScreen) {
    const Text* t = field.textComponent;
    CanvasRect r = fieldRect;
    Affine2 m = fieldToCanvas;
    if (t) {
        // The caret follows the text component's own rect and map, which may be inset or moved
        // within the field.
        RectTransform& trt = RectOf(t->gameObject());
        r = trt.rect();
        m = trt.LocalToCanvas();
    }
    int size = t ? t->fontSize : 36;
    float x = r.x;
    if (t) {
        if (Font* font = FontCache::Get(t->fontStyle, std::max(1, size))) {
            std::string last =
                field.text().substr(field.text().rfind('\n') == std::string::npos ? 0 : field.text().rfind('\n') + 1);
            float w = static_cast<float>(font->MeasureWidth(last));
            switch (HorizontalOf(t->alignment)) {
                case HorizontalAlign::Left:
                    x = r.x + w;
                    break;
                case HorizontalAlign::Center:
                    // The right end of centred text: in a rect 200 wide, text 60 wide covers
                    // 70..130, so the caret goes to 130.
                    x = r.x + (r.width + w) * 0.5f;
                    break;
                case HorizontalAlign::Right:
                    x = r.x + r.width;
                    break;
            }
        }
    }
    float h = static_cast<float>(size) * 1.1f;
    float y = r.y + (r.height - h) * 0.5f;
    if (t && VerticalOf(t->alignment) == VerticalAlign::Upper) y = r.y + r.height - h;
    if (t && VerticalOf(t->alignment) == VerticalAlign::Lower) y = r.y;
    // The field's map is put back afterwards because the context is shared by the whole walk.
    Affine2 saved = ctx.toScreen;
    ctx.toScreen = canvasToScreen * m;
    ctx.DrawQuad({x + 1, y, std::max(2.0f, static_cast<float>(size) * 0.08f), h}, t ? t->color : Color::black());
    ctx.toScreen = saved;
}

// Draws one element and then its children, so children appear above their parent and later
// siblings above earlier ones. An inactive or destroyed object hides its whole subtree. The tint
// is a copy, so a change made here reaches descendants but not siblings.
void Visit(Transform& t, const Affine2& parentM, const CanvasRect& parentRect, Color tint, const Affine2& toScreen,
           UiDrawContext& ctx, bool isRoot) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.destroyed()) return;
    auto* rt = go.GetComponent<RectTransform>();
    CanvasRect rect = rt ? rt->RectIn(parentRect) : CanvasRect{};
    Affine2 m = parentM;
    // The canvas's own transform is left out: its element space is canvas space itself, and its
    // placement is already in toScreen.
    if (!isRoot) {
        Vector3 lp = t.localPosition(), ls = t.localScale();
        m = parentM * Affine2::TRS({lp.x, lp.y}, t.localRotation(), {ls.x, ls.y});
    }
    // A button's looks apply to its whole subtree (its image and its label) and exist only here.
    if (auto* b = go.GetComponent<Button>(); b && b->enabled()) {
        if (!b->interactable) {
            tint = Multiply(tint, {0.62f, 0.62f, 0.62f, 0.9f});
        } else if (b->isPressed()) {
            tint = Shade(tint, Button::kPressedShade);
            // Multiplying from the left shifts in canvas space, so a pressed button moves straight
            // down even when it is rotated or scaled. Children inherit the shifted matrix, and the
            // label moves along.
            m = Affine2{1, 0, 0, 1, 0, -Button::kPressedOffset} * m;
        } else if (b->isHovered()) {
            tint = Shade(tint, Button::kHoverShade);
        }
    }
    ctx.toScreen = toScreen * m;
    ctx.tint = tint;
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        ctx.current = g;
        g->Draw(ctx, rect);
    }
    ctx.current = nullptr;
    if (auto* field = go.GetComponent<InputField>(); field && field->caretVisible())
        DrawCaret(ctx, *field, rect, m, toScreen);

    const bool savedClipped = ctx.clipped;
    const ScreenRect savedClip = ctx.clip;
    // The clip is set after this element's own graphics and caret are drawn, so a mask cuts only
    // its descendants.
    if (auto* mask = go.GetComponent<RectMask>(); mask && mask->enabled()) {
        Affine2 s = toScreen * m;
        // The clip is an upright window rect, so a rotated mask clips to the bounding box of its
        // corners.
        Vector2 a = s.Map(rect.min()), b = s.Map(rect.max()), c = s.Map({rect.x, rect.y + rect.height}),
                d = s.Map({rect.x + rect.width, rect.y});
        float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
        float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
        ScreenRect r{x0, y0, x1 - x0, y1 - y0};
        // A nested mask can only narrow the clip it inherits.
        ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
        ctx.clipped = true;
    }
    // By index: a graphic's Draw must not change the hierarchy, but if one does, this neither skips into freed
    // memory nor copies the list for every node.
    for (size_t i = 0; i < t.children().size(); ++i)
        Visit(*t.children()[i], m, rect, tint, toScreen, ctx, false);
    ctx.clipped = savedClipped;
    ctx.clip = savedClip;
}

}  // namespace

void UiRenderer::Collect(Canvas& canvas, UiDrawContext& ctx) {
    ScreenRect vp = canvas.viewport();
    float s = canvas.scaleFactor();
    // Canvas space has its origin in the middle of the viewport with y up, while window pixels run
    // down, hence -s. In a 1920 by 1080 viewport at the window's origin with scale 1.5, the point
    // (100, 50) lands on (960 + 150, 540 - 75) = (1110, 465).
    Affine2 toScreen{s, 0, 0, -s, vp.x + vp.width * 0.5f, vp.y + vp.height * 0.5f};
    ctx.canvasSortingOrder = canvas.sortingOrder;
    ctx.clipped = false;
    Visit(canvas.transform(), Affine2{}, canvas.rootRect(), Color::white(), toScreen, ctx, true);
}

void UiRenderer::Submit(Canvas& canvas, DrawList& list) {
    // The commands' buffer is kept between canvases and frames.
    static std::vector<UiDrawCommand> buffer;
    UiDrawContext ctx;
    // Swapping borrows the kept allocation and the swap at the end hands it back grown. One static
    // buffer serves every call, so Submit must not be re-entered or run on two threads.
    ctx.commands.swap(buffer);
    ctx.commands.clear();
    Collect(canvas, ctx);
    for (const UiDrawCommand& c : ctx.commands) {
        // The element's x and y sides as window vectors; their lengths give the quad's size, so
        // scaling is already included.
        Vector2 ex = c.corners[1] - c.corners[0], ey = c.corners[3] - c.corners[0];
        Quad q;
        q.space = Space::Screen;
        q.size = {ex.magnitude(), ey.magnitude()};
        if (q.size.x <= 0 || q.size.y <= 0) continue;
        // Negating y undoes the window's downward axis: a side of (10, -10), rising on screen,
        // gives +45 degrees. For the mirror test, an upright element has sides such as (10, 0) and
        // (0, -5), whose cross product is -50, so it is not flipped.
        q.rotation = std::atan2(-ex.y, ex.x) * kRadToDeg;
        // The local y axis points up on screen unless the element is mirrored.
        q.flipY = ex.x * ey.y - ex.y * ey.x > 0;
        q.color = c.color;
        q.sortingOrder = c.canvasSortingOrder;
        if (c.clipped) q.clip = RectF{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
        const bool axisAligned = std::fabs(q.rotation) < 0.01f && !q.flipY;
        if (c.kind == UiDrawCommand::Kind::Text) {
            q.texture = TextTextures::For(*c.text);
            if (!q.texture) continue;
            // Text keeps its raster's pixel size and lands on whole pixels, so it stays sharp.
            if (axisAligned) {
                q.pivot = {0, 1};
                // Corner 3 is the upper left one, and the position names that corner here. Only
                // this point is rounded; the size comes from the raster, so its pixels map one to
                // one.
                q.position = {std::round(c.corners[3].x), std::round(c.corners[3].y)};
                q.size = {static_cast<float>(c.text->width), static_cast<float>(c.text->height)};
            } else {
                // Whole-pixel placement gains nothing under rotation, so the quad is placed by its
                // centre, the midpoint of two opposite corners.
                q.position = (c.corners[0] + c.corners[2]) * 0.5f;
            }
        } else {
            q.position = (c.corners[0] + c.corners[2]) * 0.5f;
            if (axisAligned) {
                // Edges on whole pixels: the cells of a sliced panel then meet exactly, with no seam or overlap.
                float x0 = std::round(std::min(c.corners[0].x, c.corners[2].x));
                float x1 = std::round(std::max(c.corners[0].x, c.corners[2].x));
                float y0 = std::round(std::min(c.corners[0].y, c.corners[2].y));
                float y1 = std::round(std::max(c.corners[0].y, c.corners[2].y));
                // Neighbours sharing an edge at 10.4 both round it to 10. A sliver from 10.1 to
                // 10.4 collapses to nothing and is dropped.
                if (x1 <= x0 || y1 <= y0) continue;
                q.pivot = {0, 1};
                q.position = {x0, y0};
                q.size = {x1 - x0, y1 - y0};
            }
            // A sprite without a texture is drawn as a flat colour.
            if (c.sprite && c.sprite->texture) {
                q.sprite = c.sprite;
                q.uv = {c.uv.x, c.uv.y, c.uv.width, c.uv.height};
            }
        }
        list.Add(q);
    }
    buffer.swap(ctx.commands);
}

void UiRenderer::ForgetTextures() {
    TextTextures::Forget();
}

size_t UiRenderer::textTextureCount() {
    return TextTextures::count();
}

}  // namespace engine
