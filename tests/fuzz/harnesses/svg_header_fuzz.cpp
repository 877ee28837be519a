// Fuzzes the SVG header reader: the root <svg> element's size and viewBox, read when a sprite loads. A header it
// accepts must give a picture the cache can make (finite, above 0, at most 4096 a side); one it refuses must
// say why.
#include <cmath>

#include "engine/render/SvgHeader.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::SvgInfo info = engine::ReadSvgInfo(fuzz::Text(data, size));
    if (!info.ok) {
        if (info.problem.empty()) fuzz::Broken("a refusal says why");
        return 0;
    }
    for (float side : {info.width, info.height})
        if (!(std::isfinite(side) && side > 0 && side <= engine::kMaxSvgSide)) fuzz::Broken("a usable size");
    if (info.hasViewBox) {
        for (float v : {info.minX, info.minY, info.viewWidth, info.viewHeight})
            if (!std::isfinite(v)) fuzz::Broken("a finite viewBox");
        if (!(info.viewWidth > 0 && info.viewHeight > 0)) fuzz::Broken("a viewBox of some size");
        // The pivot the cache derives from it.
        const float pivotX = -info.minX * info.width / info.viewWidth;
        if (!std::isfinite(pivotX)) fuzz::Broken("a finite pivot");
    }
    // The pixel size at the highest density, as the cache computes it.
    const int w = static_cast<int>(std::ceil(info.width * 4.0f - 1e-3f));
    if (w < 1 || w > 16384) fuzz::Broken("a picture the cache can make");
    return 0;
}
