// The sound-effect synthesizer: the classic square/saw/sine/noise voice with envelope, pitch
// slides, vibrato, arpeggio, duty sweep, filters, phaser and repeat, written in physical units
// (seconds, Hz, octaves per second) so the sources read like a sound designer's notes. Real game
// sounds stack several such voices ("layers"), each with its own start offset and gain, and may
// add formant filters (growls), saturation and an echo on top.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace lastline::audio {

enum class Wave { square, saw, sine, triangle, noise };

struct Formant {
    double freq = 500;  // Hz
    double q = 5;
    double gain = 1;
};

struct Layer {
    Wave wave = Wave::square;
    // Pitch: log2(f) moves by `slide` octaves per second, and `slide` itself by `delta_slide` per second.
    double freq = 440, min_freq = 0, slide = 0, delta_slide = 0;
    double vibrato_depth = 0, vibrato_speed = 0;  // depth as a fraction of the frequency
    double arp_mult = 1, arp_time = 0;            // frequency jumps by arp_mult after arp_time seconds
    double duty = 0.5, duty_sweep = 0;            // square only; sweep per second
    double repeat = 0;                            // seconds: pitch, slide and arpeggio restart
    double attack = 0, sustain = 0.1, punch = 0, decay = 0.2, curve = 1;
    double lpf = 0, lpf_sweep = 0, lpf_resonance = 0;  // 0 = off; sweep in octaves per second
    double hpf = 0, hpf_sweep = 0;
    double phaser_offset = 0, phaser_sweep = 0;  // milliseconds, milliseconds per second
    std::vector<Formant> formants;
    double drive = 0;
    double gain = 1, offset = 0;

    double length() const { return attack + sustain + decay; }
};

struct Echo {
    double delay = 0;  // seconds; 0 = no echo
    double feedback = 0.3;
    double mix = 0.3;
};

struct Effect {
    std::string name;
    std::uint64_t seed = 0;
    double level = 0.9;  // peak after normalising
    Echo echo;
    std::vector<Layer> layers;
};

// Reads and checks a source; throws SourceError "<file>: <field>: <problem>".
Effect load_effect(const std::string& path);
// The same from an already parsed document (`file` only names it in messages).
Effect parse_effect(const nlohmann::json& document, const std::string& file, const std::string& name);

// Mono samples at kSampleRate, normalised to `level`, faded in and out so the clip never clicks.
std::vector<float> render_effect(const Effect& effect);

}  // namespace lastline::audio
