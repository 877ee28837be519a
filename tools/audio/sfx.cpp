/*
 * Turns a JSON effect description into a mono clip. parse_effect checks the source and fills an
 * Effect with its layers and optional echo; render_effect then renders each layer on its own,
 * mixes them at their offsets, adds the echo, removes DC, normalises and fades the ends. Within a
 * layer, one sample at a time runs through oscillator, filters, phaser, envelope, drive and
 * formants, in that order. Randomness comes from seeded generators, so the same source gives the
 * same clip.
 */
#include "tools/audio/sfx.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/audio/dsp.hpp"
#include "tools/audio/source_reader.hpp"

namespace lastline::audio {

namespace {

Wave parse_wave(const std::string& w) {
    if (w == "square") return Wave::square;
    if (w == "saw") return Wave::saw;
    if (w == "sine") return Wave::sine;
    if (w == "triangle") return Wave::triangle;
    return Wave::noise;
}

// For many fields 0 switches the stage off rather than setting it to zero: without lpf, hpf,
// repeat, arp_time or min_freq, render_layer skips that step.
Layer parse_layer(const nlohmann::json& value, const std::string& file, const std::string& path) {
    ObjectReader r(value, file, path);
    Layer l;
    l.wave = parse_wave(r.word("wave", "", {"square", "saw", "sine", "triangle", "noise"}));
    l.freq = r.required_number("freq", 1, 20000);
    l.min_freq = r.number("min_freq", 0, 0, 20000);
    l.slide = r.number("slide", 0, -40, 40);
    l.delta_slide = r.number("delta_slide", 0, -400, 400);
    l.vibrato_depth = r.number("vibrato_depth", 0, 0, 1);
    l.vibrato_speed = r.number("vibrato_speed", 0, 0, 200);
    l.arp_mult = r.number("arp_mult", 1, 0.1, 10);
    l.arp_time = r.number("arp_time", 0, 0, 10);
    l.duty = r.number("duty", 0.5, 0.01, 0.99);
    l.duty_sweep = r.number("duty_sweep", 0, -10, 10);
    l.repeat = r.number("repeat", 0, 0, 10);
    l.attack = r.number("attack", 0, 0, 10);
    l.sustain = r.number("sustain", 0.05, 0, 10);
    l.punch = r.number("punch", 0, 0, 4);
    l.decay = r.number("decay", 0.2, 0, 10);
    l.curve = r.number("curve", 1, 0.1, 10);
    l.lpf = r.number("lpf", 0, 0, 22050);
    l.lpf_sweep = r.number("lpf_sweep", 0, -40, 40);
    l.lpf_resonance = r.number("lpf_resonance", 0, 0, 0.98);
    l.hpf = r.number("hpf", 0, 0, 22050);
    l.hpf_sweep = r.number("hpf_sweep", 0, -40, 40);
    l.phaser_offset = r.number("phaser_offset", 0, 0, 20);
    l.phaser_sweep = r.number("phaser_sweep", 0, -20, 20);
    l.drive = r.number("drive", 0, 0, 50);
    l.gain = r.number("gain", 1, 0, 4);
    l.offset = r.number("offset", 0, 0, 10);
    if (const nlohmann::json* f = r.child("formants")) {
        if (!f->is_array()) {
            r.fail("formants", "must be a list");
        }
        for (std::size_t i = 0; i < f->size(); ++i) {
            ObjectReader fr((*f)[i], file, fmt::format("{}[{}]", r.field("formants"), i));
            Formant fm;
            fm.freq = fr.required_number("freq", 20, 20000);
            fm.q = fr.number("q", 5, 0.3, 100);
            fm.gain = fr.number("gain", 1, 0, 8);
            fr.finish();
            l.formants.push_back(fm);
        }
    }
    // A layer without length would render no samples, so it is refused here instead of ending up
    // as silence.
    if (l.length() <= 0.0) {
        r.fail("decay", "the layer has no length (attack + sustain + decay is 0)");
    }
    r.finish();
    return l;
}

// One voice, sample by sample. Pitch is computed from the time since the last repeat instead of
// being stepped, so a slide lands on the same frequency whatever the block boundaries.
std::vector<double> render_layer(const Layer& l, Rng& rng) {
    const auto n = static_cast<std::size_t>(std::ceil(l.length() * kSampleRate));
    std::vector<double> out(n, 0.0);
    // Noise is a table of 32 random values played once per cycle and redrawn at each wrap. freq
    // therefore sets its colour: at 1000 Hz, 32000 new values per second pass by.
    std::array<double, 32> noise{};
    for (double& v : noise)
        v = rng.bipolar();
    double phase = 0;
    Svf lpf, hpf;
    std::vector<Svf> formants(l.formants.size());
    for (std::size_t i = 0; i < formants.size(); ++i)
        formants[i].set_q(l.formants[i].freq, l.formants[i].q);
    std::vector<double> phaser_line(2048, 0.0);
    bool stopped = false;
    double stop_gain = 1.0;
    // Dividing by this maps a sample of 1.0 back to 1.0 after the tanh, so drive changes the shape
    // rather than the peak level.
    const double drive_norm = l.drive > 0 ? std::tanh(1.0 + l.drive) : 1.0;

    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Slide and arpeggio restart with each repeat because they use tr; vibrato, sweeps and
        // envelope run on t across the whole layer. Slide is in octaves per second: 800 Hz with
        // slide -2 is at 400 Hz after half a second.
        const double tr = l.repeat > 0 ? std::fmod(t, l.repeat) : t;
        double f = l.freq * std::exp2(l.slide * tr + 0.5 * l.delta_slide * tr * tr);
        if (l.arp_time > 0 && tr >= l.arp_time) f *= l.arp_mult;
        if (l.vibrato_depth > 0) f *= 1.0 + l.vibrato_depth * std::sin(kTwoPi * l.vibrato_speed * t);
        // Tested before the clamp, and never reset: even if the next repeat brings the pitch back
        // up, the voice stays ended.
        if (l.min_freq > 0 && f < l.min_freq) stopped = true;  // the voice ends, with a short fade below
        f = std::clamp(f, 1.0, 20000.0);

        phase += f / kSampleRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (l.wave == Wave::noise) {
                for (double& v : noise)
                    v = rng.bipolar();
            }
        }
        double s = 0;
        switch (l.wave) {
            case Wave::square: {
                double duty = std::clamp(l.duty + l.duty_sweep * t, 0.02, 0.98);
                s = phase < duty ? 1.0 : -1.0;
                break;
            }
            case Wave::saw:
                s = 1.0 - 2.0 * phase;
                break;
            case Wave::sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::triangle:
                s = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
                break;
            case Wave::noise:
                s = noise[static_cast<std::size_t>(phase * 32.0) & 31u];
                break;
        }

        if (l.lpf > 0) {
            lpf.set(l.lpf * std::exp2(l.lpf_sweep * t), l.lpf_resonance);
            s = lpf.process(s).low;
        }
        if (l.hpf > 0) {
            hpf.set(l.hpf * std::exp2(l.hpf_sweep * t), 0.3);
            s = hpf.process(s).high;
        }
        if (l.phaser_offset > 0 || l.phaser_sweep != 0) {
            // The sample is stored before the delayed one is read, so a delay of 0 simply returns
            // the sample itself. The mask wraps the 2048-slot ring, which is why the delay is
            // capped at 2047; until enough samples exist, the dry sound passes alone.
            phaser_line[i & 2047u] = s;
            double ms = std::clamp(l.phaser_offset + l.phaser_sweep * t, 0.0, 40.0);
            auto d = static_cast<std::size_t>(ms * kSampleRate / 1000.0);
            d = std::min<std::size_t>(d, 2047);
            if (i >= d) s = 0.5 * (s + phaser_line[(i - d) & 2047u]);
        }
        double env;
        // A zero attack or sustain makes its test false, so neither division sees a zero. Punch
        // lifts the start of the sustain: 0.5 begins at 2.0 and falls evenly to 1.0, where the
        // decay takes over. With curve 2, half the decay leaves a quarter of the level.
        if (t < l.attack) {
            env = t / l.attack;
        } else if (t < l.attack + l.sustain) {
            env = 1.0 + 2.0 * l.punch * (1.0 - (t - l.attack) / l.sustain);
        } else {
            double x = l.decay > 0 ? 1.0 - (t - l.attack - l.sustain) / l.decay : 0.0;
            env = std::pow(std::max(x, 0.0), l.curve);
        }
        s *= env;
        if (l.drive > 0) s = std::tanh(s * (1.0 + l.drive)) / drive_norm;
        // Formants come after the saturation, the way a throat shapes a rough voice: the band-passes
        // then also tame the hiss that clipping a saw adds, which would otherwise sound like static.
        if (!formants.empty()) {
            double sum = 0;
            for (std::size_t k = 0; k < formants.size(); ++k)
                sum += l.formants[k].gain * formants[k].band(s);
            s = sum;
        }
        // Once the voice has ended, the gain drops to zero over 5 ms, since a hard stop would
        // click.
        if (stopped) stop_gain = std::max(0.0, stop_gain - 1.0 / (0.005 * kSampleRate));
        out[i] = s * l.gain * stop_gain;
    }
    return out;
}

}  // namespace

Effect parse_effect(const nlohmann::json& document, const std::string& file, const std::string& name) {
    ObjectReader r(document, file, "");
    Effect e;
    e.name = name;
    r.text("about");
    e.seed = static_cast<std::uint64_t>(r.integer("seed", 0, 0, 1 << 30));
    // Seed 0, also the fallback, means the seed comes from the effect's name, so effects without a
    // seed still get noise of their own.
    if (e.seed == 0) e.seed = hash_name(name.c_str());
    e.level = r.number("level", 0.9, 0.05, 0.97);
    if (const nlohmann::json* echo = r.child("echo")) {
        ObjectReader er(*echo, file, "echo");
        e.echo.delay = er.required_number("delay", 0.01, 2);
        e.echo.feedback = er.number("feedback", 0.3, 0, 0.9);
        e.echo.mix = er.number("mix", 0.3, 0, 1);
        er.finish();
    }
    const nlohmann::json* layers = r.child("layers");
    if (layers == nullptr) r.fail("layers", "is required");
    if (!layers->is_array() || layers->empty()) r.fail("layers", "must be a non-empty list");
    for (std::size_t i = 0; i < layers->size(); ++i) {
        e.layers.push_back(parse_layer((*layers)[i], file, fmt::format("layers[{}]", i)));
    }
    r.finish();
    return e;
}

Effect load_effect(const std::string& path) {
    nlohmann::json doc = read_json_file(path);
    return parse_effect(doc, path, std::filesystem::path(path).stem().string());
}

// The buffer is sized first, from the layer that ends last plus the echo tail. With delay 0.2 and
// feedback 0.3, log(0.01) / log(0.3) is about 3.8, rounded up to 4 repeats, or 0.8 s. Feedback 0
// needs one delay and must avoid the logarithm.
std::vector<float> render_effect(const Effect& e) {
    double length = 0;
    for (const Layer& l : e.layers)
        length = std::max(length, l.offset + l.length());
    double echo_tail = 0;
    if (e.echo.delay > 0 && e.echo.feedback > 0) {
        // Enough repeats for the echo to fall below 1 %.
        echo_tail = e.echo.delay * std::ceil(std::log(0.01) / std::log(e.echo.feedback));
    } else if (e.echo.delay > 0) {
        echo_tail = e.echo.delay;
    }
    const double tail = 0.02;  // room for filters to ring out
    const auto n = static_cast<std::size_t>(std::ceil((length + echo_tail + tail) * kSampleRate));
    std::vector<double> mix(n, 0.0);

    for (std::size_t li = 0; li < e.layers.size(); ++li) {
        // Each layer gets its own generator, derived from the seed and its index. Editing one
        // layer leaves the noise of the others alone, but reordering layers changes it.
        Rng rng(e.seed * 0x100000001B3ull + li * 0x9E3779B97F4A7C15ull + 1);
        std::vector<double> voice = render_layer(e.layers[li], rng);
        auto start = static_cast<std::size_t>(std::llround(e.layers[li].offset * kSampleRate));
        for (std::size_t i = 0; i < voice.size() && start + i < n; ++i)
            mix[start + i] += voice[i];
    }

    if (e.echo.delay > 0) {
        // wet[i] builds on wet[i - d], so the loop has to run upwards. The wet signal is kept
        // apart from the mix so that its feedback isn't scaled by the echo's mix amount as well.
        auto d = static_cast<std::size_t>(e.echo.delay * kSampleRate);
        std::vector<double> wet(n, 0.0);
        for (std::size_t i = d; i < n; ++i)
            wet[i] = mix[i - d] + e.echo.feedback * wet[i - d];
        for (std::size_t i = 0; i < n; ++i)
            mix[i] += e.echo.mix * wet[i];
    }

    // Remove any DC the noise voices leave (it would make the fades thump), then normalise.
    double prev_in = 0, prev_out = 0;
    // Pole of a one-pole high-pass with its corner near 15 Hz, low enough to leave audible pitches
    // alone. The peak is taken from the filtered signal, since removing DC shifts it.
    const double r = 1.0 - kTwoPi * 15.0 / kSampleRate;
    double peak = 0;
    for (double& s : mix) {
        double y = s - prev_in + r * prev_out;
        prev_in = s;
        prev_out = y;
        s = y;
        peak = std::max(peak, std::fabs(s));
    }
    // A clip that is practically silent gets scale 0 instead of being blown up from rounding
    // noise.
    const double scale = peak > 1e-9 ? e.level / peak : 0.0;
    const std::size_t fade_in = std::min<std::size_t>(n, kSampleRate / 1000);        // 1 ms keeps transients sharp
    const std::size_t fade_out = std::min<std::size_t>(n, kSampleRate * 12 / 1000);  // 12 ms
    std::vector<float> out(n);
    // Raised-cosine fades start and end on exactly zero and pass 0.5 halfway. Both can apply to
    // the same sample in a very short clip, where their gains multiply.
    for (std::size_t i = 0; i < n; ++i) {
        double g = scale;
        if (i < fade_in)
            g *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fade_in));
        std::size_t from_end = n - 1 - i;
        if (from_end < fade_out)
            g *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(from_end) / static_cast<double>(fade_out));
        out[i] = static_cast<float>(mix[i] * g);
    }
    return out;
}

}  // namespace lastline::audio
