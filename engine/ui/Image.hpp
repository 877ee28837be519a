// A sprite (or a flat colour when there is none) drawn in the element's rect, tinted by `color`.
// Filled images show the left `fillAmount` of the picture (health and loading bars). Sliced images keep
// their sprite's border cells at their authored size (one canvas unit per authored pixel) and stretch the
// middle, so one chunky panel serves every size; a zero margin stretches along that axis only.
#pragma once

#include <string_view>

#include "engine/ui/Graphic.hpp"

namespace engine {

struct Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    float fillAmount = 1;  // 0..1, Filled only: the visible share, from the left
    // Sliced only: margins in the sprite's authored pixels, in the order the art lists them.
    struct Border {
        float left = 0, top = 0, right = 0, bottom = 0;
    } border;

    // Simple and Filled: fit the picture inside the rect at its own aspect, centred (item icons).
    bool preserveAspect = false;

    // Loads the sprite by resource path ("sprites/ui/panel"); false, and no change, when it cannot be loaded.
    bool SetSprite(std::string_view resourcePath);
    // Sizes the element to the sprite's authored size (keeps anchors and pivot).
    void SetNativeSize();

    void Draw(UiDrawContext& ctx, const CanvasRect& rect) const override;

private:
    void DrawSliced(UiDrawContext& ctx, const CanvasRect& rect) const;
};

}  // namespace engine
