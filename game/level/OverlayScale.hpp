// The scale of a flame or ice overlay on a zombie. Each kind's rig gives the box the overlay should fill
// (effectScale), but a flat box such as a flyer's or a dog's would squash the flames and ice crystals into
// smears. The overlay keeps the area of that box and stretches at most kMaxStretch one way, so it still covers
// the body and still reads as fire or ice.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"

namespace overlay_scale {

inline constexpr float kMaxStretch = 1.3f;

inline engine::Vector3 Fit(engine::Vector3 box) {
    const float w = std::abs(box.x), h = std::abs(box.y);
    if (w <= 0 || h <= 0) return box;
    const float size = std::sqrt(w * h);
    const float stretch = std::sqrt(std::clamp(w / h, 1.0f / kMaxStretch, kMaxStretch));
    return {std::copysign(size * stretch, box.x), std::copysign(size / stretch, box.y), box.z};
}

}  // namespace overlay_scale
