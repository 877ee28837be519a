/*
 * Turns an element's rect into quads on the UiDrawContext. Draw hands a sliced image with a usable
 * sprite to DrawSliced; the rest become at most one quad, fitted to the sprite's aspect first and
 * cut to the fill share second. Drawing changes no field of the image.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/render/Texture.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace engine {

bool Image::SetSprite(std::string_view resourcePath) {
    const Sprite* s = LoadSprite(resourcePath);
    if (!s) return false;
    sprite = s;
    return true;
}

void Image::SetNativeSize() {
    // Size delta equals the full size only while the anchors coincide; stretched anchors add their
    // span of the parent.
    if (sprite) rectTransform().SetSizeDelta({sprite->rect.w, sprite->rect.h});
}

void Image::Draw(UiDrawContext& ctx, const CanvasRect& rect) const {
    if (type == Type::Sliced && sprite && sprite->rect.w > 0 && sprite->rect.h > 0) {
        DrawSliced(ctx, rect);
        return;
    }
    CanvasRect r = rect;
    CanvasRect uv{0, 0, 1, 1};
    if (preserveAspect && sprite && sprite->rect.w > 0 && sprite->rect.h > 0 && r.width > 0 && r.height > 0) {
        float aspect = sprite->rect.w / sprite->rect.h;
        // A 50x50 sprite in a 200x100 rect has aspect 1 against 2, so the width becomes 100 and x
        // moves in by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (type == Type::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        r.width *= f;
        // Cutting the uv by the same share crops the picture instead of squeezing it.
        uv.width = f;
    }
    ctx.DrawQuad(r, color, sprite, uv);
}

void Image::DrawSliced(UiDrawContext& ctx, const CanvasRect& r) const {
    const float w = sprite->rect.w, h = sprite->rect.h;
    float L = border.left, R = border.right, T = border.top, B = border.bottom;
    // A rect smaller than its borders shrinks them in proportion rather than overlapping them.
    float sx = (L + R) > r.width && L + R > 0 ? r.width / (L + R) : 1.0f;
    float sy = (T + B) > r.height && T + B > 0 ? r.height / (T + B) : 1.0f;
    const float xs[4] = {r.x, r.x + L * sx, r.x + r.width - R * sx, r.x + r.width};
    const float ys[4] = {r.y + r.height, r.y + r.height - T * sy, r.y + B * sy, r.y};  // top down
    const float us[4] = {0, L / w, 1 - R / w, 1};
    const float vs[4] = {0, T / h, 1 - B / h, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            CanvasRect cell{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
            CanvasRect uv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            // Borders of 8 and 8 in a rect 10 wide scale by 0.625 to 5 each, which leaves a middle
            // column of width 0 to skip.
            if (cell.width <= 0 || cell.height <= 0 || uv.width <= 0 || uv.height <= 0) continue;
            ctx.DrawQuad(cell, color, sprite, uv);
        }
}

}  // namespace engine
