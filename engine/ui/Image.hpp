// A sprite (or a flat colour when there is none) drawn in the element's rect, tinted by `color`.
// Filled images show the left `fillAmount` of the picture (health and loading bars).
#pragma once

#include "engine/ui/Graphic.hpp"

namespace engine {

struct Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };

    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    float fillAmount = 1;  // 0..1, Filled only: the visible share, from the left

    void Draw(UiDrawContext& ctx, const CanvasRect& rect) const override;
};

}  // namespace engine
