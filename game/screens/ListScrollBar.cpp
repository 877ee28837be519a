/*
 * Each frame compares list and view heights, then sizes and places the handle, or hides it when
 * nothing overflows.
 */
#include "game/screens/ListScrollBar.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"

void ListScrollBar::Update() {
    if (!scroll || !handle || !scroll->content) return;
    engine::RectTransform& view = scroll->viewport ? *scroll->viewport : engine::RectOf(scroll->gameObject());
    const float viewH = view.rect().height;
    const float contentH = scroll->content->rect().height;
    const float trackH = engine::RectOf(gameObject()).rect().height;
    // Half a unit of slack keeps a rounding difference from showing the bar.
    const bool longer = contentH > viewH + 0.5f && trackH > 0;
    handle->gameObject().SetActive(longer);
    if (!longer) return;
    // Track 400, view 500, content 2000 give 100.
    const float h = std::clamp(trackH * viewH / contentH, fMinHandle, trackH);
    const float v = scroll->verticalNormalizedPosition();  // 1 = top shown
    handle->SetSizeDelta({handle->sizeDelta().x, h});
    // With track 400 and handle 100, v = 1 gives +150 and v = 0 gives -150.
    handle->SetAnchoredPosition({0, (trackH - h) * (v - 0.5f)});
}
