// Small signal-processing pieces shared by the effect synthesizer and the music renderer.
// Everything here is deterministic: our own random generator, no library distributions.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace lastline::audio {

inline constexpr int kSampleRate = 44100;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// splitmix64: tiny, fast and identical on every platform, so a seed always renders the same clip.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    double bipolar() { return static_cast<double>(next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }

private:
    std::uint64_t _state;
};

// FNV-1a, used to derive a stable seed from a clip's name.
inline std::uint64_t hash_name(const char* text) {
    std::uint64_t h = 1469598103934665603ull;
    for (; *text != 0; ++text) {
        h = (h ^ static_cast<unsigned char>(*text)) * 1099511628211ull;
    }
    return h;
}

// State-variable filter in the trapezoidal form: stays stable at any cutoff up to Nyquist, which the
// sweeping filters of the effects need (a plain Chamberlin filter blows up above a few kHz).
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    // resonance 0 = gentle (Q 0.5), towards 1 = ringing.
    void set(double cutoff_hz, double resonance) {
        double fc = std::fmin(std::fmax(cutoff_hz, 10.0), kSampleRate * 0.49);
        _g = std::tan(std::numbers::pi * fc / kSampleRate);
        _k = 2.0 - 1.98 * std::fmin(std::fmax(resonance, 0.0), 1.0);
        _a1 = 1.0 / (1.0 + _g * (_g + _k));
        _a2 = _g * _a1;
        _a3 = _g * _a2;
    }
    // Band-pass with a given Q (used for vocal formants).
    void set_q(double cutoff_hz, double q) {
        set(cutoff_hz, 0.0);
        _k = 1.0 / std::fmax(q, 0.1);
        _a1 = 1.0 / (1.0 + _g * (_g + _k));
        _a2 = _g * _a1;
        _a3 = _g * _a2;
    }
    // Band-pass scaled to unit gain at the centre, so a formant's gain means the same at any Q.
    double band(double v0) { return process(v0).band * _k; }
    Out process(double v0) {
        double v3 = v0 - _ic2;
        double v1 = _a1 * _ic1 + _a2 * v3;
        double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        return {v2, v1, v0 - _k * v1 - v2};
    }

private:
    double _g = 0, _k = 2, _a1 = 0, _a2 = 0, _a3 = 0, _ic1 = 0, _ic2 = 0;
};

}  // namespace lastline::audio
