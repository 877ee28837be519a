#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/ui/UiDrawContext.hpp"

namespace engine {

void Image::Draw(UiDrawContext& ctx, const CanvasRect& rect) const {
    CanvasRect r = rect;
    CanvasRect uv{0, 0, 1, 1};
    if (type == Type::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        r.width *= f;
        uv.width = f;
    }
    ctx.DrawQuad(r, color, sprite, uv);
}

}  // namespace engine
