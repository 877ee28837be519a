// Fuzzes the clip files (assets/sprites/**/anims.json): JSON text → AnimationSet, checked against a real rig's
// parts (a walker's, as its anims.json is). A set the loader accepts must sample to finite poses at any time,
// which is what the Animator does with it every frame.
#include <cmath>
#include <memory>

#include "engine/platform/Json.hpp"
#include "engine/render/Animation.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {
// The parts of a walking zombie's rig, as the art format gives them.
const engine::RigData& Walker() {
    static const std::unique_ptr<engine::RigData> rig = engine::RigData::Parse(R"({"format": 1, "parts": [
        {"name": "root"}, {"name": "leg_back", "parent": "root"}, {"name": "leg_front", "parent": "root"},
        {"name": "torso", "parent": "root"}, {"name": "arm_back", "parent": "torso"},
        {"name": "head", "parent": "torso"}, {"name": "arm_front", "parent": "torso"}]})",
                                                                               "fuzz/rig.json");
    return *rig;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto set = engine::AnimationSet::Parse(fuzz::Text(data, size), "fuzz/anims.json", &Walker());
    if (!set) return 0;
    if (!set->Find(set->defaultState)) fuzz::Broken("the default state exists");
    for (const engine::AnimClip& clip : set->states) {
        if (!(clip.length > 0 && clip.length <= engine::kMaxClipLength)) fuzz::Broken("a length within an hour");
        for (float t : {-1.0f, 0.0f, 0.37f * clip.length, clip.length, 3.5f * clip.length}) {
            const float clipTime = clip.ClipTime(t);
            if (!std::isfinite(clipTime)) fuzz::Broken("a finite clip time");
            for (const engine::AnimTrack& track : clip.tracks) {
                if (Walker().FindPart(track.part) < 0) fuzz::Broken("tracks on the rig's parts");
                if (track.keys.empty()) fuzz::Broken("keys in every track");
                track.KeyAt(clipTime);
                if (track.property == engine::TrackProperty::Sprite) continue;
                float v[4];
                track.Sample(clipTime, v);
                for (float x : v)
                    if (!std::isfinite(x)) fuzz::Broken("finite samples");
            }
        }
    }
    return 0;
}
