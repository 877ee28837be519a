// Fuzzes the rig files (assets/sprites/**/rig.json): JSON text → RigData. A rig the loader accepts must be one
// Rig::Build can make without looking past a list: parents before children, slots and points on real parts, a
// finite density above 0.
#include <cmath>

#include "engine/platform/Json.hpp"
#include "engine/render/Animation.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto rig = engine::RigData::Parse(fuzz::Text(data, size), "fuzz/rig.json");
    if (!rig) return 0;
    if (!(std::isfinite(rig->pixelsPerUnit) && rig->pixelsPerUnit > 0)) fuzz::Broken("a density above 0");
    if (rig->parts.empty() || rig->parts.size() > engine::kMaxJsonListLength) fuzz::Broken("1 to 4096 parts");
    for (size_t i = 0; i < rig->parts.size(); ++i) {
        const engine::RigPart& p = rig->parts[i];
        if (p.parent >= static_cast<int>(i) || p.parent < -1) fuzz::Broken("parents come before children");
        if (rig->FindPart(p.name) != static_cast<int>(i)) fuzz::Broken("part names are unique");
        for (float v : {p.position.x, p.position.y, p.rotation, p.scale.x, p.scale.y})
            if (!std::isfinite(v)) fuzz::Broken("finite rest poses");
    }
    for (const auto* anchors : {&rig->slots, &rig->points})
        for (const engine::RigAnchor& a : *anchors)
            if (a.part < 0 || a.part >= static_cast<int>(rig->parts.size())) fuzz::Broken("anchors on real parts");
    return 0;
}
