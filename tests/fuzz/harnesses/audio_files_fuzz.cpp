// Fuzzes what the game and its build read of sounds: the header reader that tells a WAV or Ogg clip's length
// (the game reads it for every sound it loads), and the sound and music sources the build renders from
// (assets/Sounds/*.json, assets/Music/*.json). A length must be finite and not negative; a bad source must be
// refused with the reader's own "<file>: <field>: <problem>", never with another exception.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.hpp"
#include "tests/fuzz/FuzzSupport.hpp"
#include "tools/audio/music.hpp"
#include "tools/audio/sfx.hpp"
#include "tools/audio/source_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);
    const float length = engine::AudioLengthOf(bytes);
    if (!std::isfinite(length) || length < 0) fuzz::Broken("a finite length, 0 or more");

    const nlohmann::json source = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (source.is_discarded()) return 0;
    using lastline::audio::SourceError;
    try {
        const auto effect = lastline::audio::parse_effect(source, "fuzz/effect.json", "effect");
        if (effect.layers.empty()) fuzz::Broken("an effect sounds");
    } catch (const SourceError&) {
    }
    try {
        const auto track = lastline::audio::parse_track(source, "fuzz/track.json", "track");
        if (track.sample_count() <= 0) fuzz::Broken("a track lasts");
    } catch (const SourceError&) {
    }
    return 0;
}
