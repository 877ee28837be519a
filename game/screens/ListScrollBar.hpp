// The bar beside a scroll view that shows how long the list is and where the view stands in it: its handle is
// as tall as the visible share of the list and follows the scroll position. It only shows; the list scrolls by
// dragging and by the wheel.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

class ListScrollBar : public engine::Component {
public:
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* handle = nullptr;  // a child of this bar's track
    float fMinHandle = 48;                    // canvas units

    void Update() override;
};
