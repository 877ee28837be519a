// Sections of this file: parsing (instruments, lanes, sections, playlists), voices (tone, kick,
// noise), the reverb, and the mix with the loop fold.
#include "tools/audio/music.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/audio/dsp.hpp"
#include "tools/audio/source_reader.hpp"

namespace lastline::audio {

// ---------------------------------------------------------------------------------------------
// Parsing

double note_frequency(const std::string& name) {
    // Semitones above C, indexed from letter A. The result is an equal-tempered pitch with A4 =
    // 440 Hz: "A4" gives 9 + 12 * 5 = 69, so 440 Hz, and "C#3" gives 49, about 138.6 Hz.
    static constexpr std::array<int, 7> kPitch = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int pc = kPitch[static_cast<std::size_t>(letter - 'A')];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b') {
        --pc;
        ++i;
    }
    // Exactly one octave digit must end the name. The length test comes first, so "C#" is rejected
    // before the digit after the sharp is read.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    int octave = name[i] - '0';
    int midi = 12 * (octave + 1) + pc;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

long long Track::sample_count() const {
    auto body = static_cast<long long>(std::llround(static_cast<double>(total_steps) * step_seconds() * kSampleRate));
    return loop ? body : body + static_cast<long long>(std::llround(tail * kSampleRate));
}

namespace {

// Reads the fields shared by the three kinds first, then those of the chosen kind. The fallback
// numbers passed here decide what an omitted field means, not the initialisers in the struct;
// decay, for example, falls back to 0.2 for a tone but 0.15 for a drum.
Instrument parse_instrument(const nlohmann::json& value, const std::string& file, const std::string& name) {
    ObjectReader r(value, file, "instruments." + name);
    Instrument in;
    in.name = name;
    std::string type = r.word("type", "", {"tone", "kick", "noise"});
    in.kind = type == "tone" ? InstrumentKind::tone : type == "kick" ? InstrumentKind::kick : InstrumentKind::noise;
    in.gain = r.number("gain", 0.5, 0, 4);
    in.pan = r.number("pan", 0, -1, 1);
    in.reverb = r.number("reverb", 0.2, 0, 1);
    in.decay = r.number("decay", in.kind == InstrumentKind::tone ? 0.2 : 0.15, 0.001, 20);
    if (in.kind == InstrumentKind::tone) {
        in.wave = r.word("wave", "saw", {"saw", "square", "triangle", "sine"});
        in.unison = r.integer("unison", 1, 1, 5);
        in.detune = r.number("detune", 0, 0, 100);
        in.attack = r.number("attack", 0.005, 0, 10);
        in.sustain = r.number("sustain", 0.7, 0, 1);
        in.release = r.number("release", 0.15, 0.005, 10);
        in.cutoff = r.number("cutoff", 4000, 30, 20000);
        in.env_amount = r.number("env_amount", 0, 0, 8);
        in.resonance = r.number("resonance", 0, 0, 0.95);
        in.vibrato = r.number("vibrato", 0, 0, 100);
        in.vibrato_rate = r.number("vibrato_rate", 5, 0, 20);
        in.sub = r.number("sub", 0, 0, 1);
    } else if (in.kind == InstrumentKind::kick) {
        in.pitch_start = r.number("pitch_start", 150, 20, 2000);
        in.pitch_end = r.number("pitch_end", 45, 20, 2000);
        in.pitch_decay = r.number("pitch_decay", 0.04, 0.001, 2);
        in.click = r.number("click", 0.3, 0, 2);
    } else {
        in.hp = r.number("hp", 200, 20, 20000);
        in.lp = r.number("lp", 8000, 20, 20000);
        in.tone = r.number("tone", 0, 0, 5000);
        in.tone_mix = r.number("tone_mix", 0, 0, 2);
    }
    r.finish();
    return in;
}

// Flattens a lane into one token per step: a row "x . x*2" becomes x, ., x, x. A repeated note is
// struck again each time, while "C4 -*3" holds one note for four steps.
std::vector<std::string> lane_tokens(const nlohmann::json& lane, const ObjectReader& r, const std::string& key) {
    std::string text;
    if (lane.is_string()) {
        text = lane.get<std::string>();
    } else if (lane.is_array()) {
        for (const auto& part : lane) {
            if (!part.is_string()) r.fail(key, "every row must be a string");
            // The space keeps the last token of one row from fusing with the first of the next.
            text += ' ';
            text += part.get<std::string>();
        }
    } else {
        r.fail(key, "must be a string or a list of strings");
    }
    std::vector<std::string> tokens;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        if (tok == "|") continue;  // bar lines are only for the reader
        int times = 1;
        if (auto star = tok.find('*'); star != std::string::npos) {
            std::string count = tok.substr(star + 1);
            tok = tok.substr(0, star);
            // At most three digits reach std::stoi, so it can neither throw nor overflow. A count
            // such as "0" or "000" passes this test and is caught by the check on the number
            // below.
            if (count.empty() || count.size() > 3 || !std::all_of(count.begin(), count.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c));
                }))
                r.fail(key, fmt::format("\"{}*{}\" needs a repeat count of 1 to 999", tok, count));
            times = std::stoi(count);
            if (times < 1) r.fail(key, fmt::format("\"{}*{}\" needs a repeat count of 1 to 999", tok, count));
        }
        for (int i = 0; i < times; ++i)
            tokens.push_back(tok);
    }
    if (tokens.empty()) r.fail(key, "has no steps");
    return tokens;
}

}  // namespace

Track parse_track(const nlohmann::json& document, const std::string& file, const std::string& name) {
    ObjectReader r(document, file, "");
    Track t;
    t.name = name;
    r.text("about");
    r.text("key");
    t.tempo = r.required_number("tempo", 30, 300);
    t.steps_per_beat = r.integer("steps_per_beat", 4, 1, 8);
    t.beats_per_bar = r.integer("beats_per_bar", 4, 1, 12);
    t.loop = r.boolean("loop", true);
    t.tail = r.number("tail", 1.5, 0.1, 10);
    if (const nlohmann::json* rv = r.child("reverb")) {
        ObjectReader rr(*rv, file, "reverb");
        t.reverb_room = rr.number("room", 0.8, 0, 0.98);
        t.reverb_damp = rr.number("damp", 0.4, 0, 1);
        t.reverb_mix = rr.number("mix", 0.25, 0, 1);
        rr.finish();
    }

    const nlohmann::json* instruments = r.child("instruments");
    if (instruments == nullptr || !instruments->is_object() || instruments->empty())
        r.fail("instruments", "must be a non-empty object");
    // Lanes name their instrument, events store its position. A position stays valid while the
    // instrument list grows, and render_track uses it directly as an index.
    std::map<std::string, int> index;
    for (auto it = instruments->begin(); it != instruments->end(); ++it) {
        index[it.key()] = static_cast<int>(t.instruments.size());
        t.instruments.push_back(parse_instrument(it.value(), file, it.key()));
    }

    const nlohmann::json* sections = r.child("sections");
    if (sections == nullptr || !sections->is_object() || sections->empty())
        r.fail("sections", "must be a non-empty object");
    const int steps_per_bar = t.steps_per_beat * t.beats_per_bar;

    // Each section becomes a list of events relative to its start, checked once.
    struct Section {
        int bars = 0;
        std::vector<NoteEvent> events;
    };
    std::map<std::string, Section> parsed;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    for (auto it = sections->begin(); it != sections->end(); ++it) {
        ObjectReader sr(it.value(), file, "sections." + it.key());
        Section sec;
        // The fallback 0 lies below the minimum of 1, so it can stand for a missing field in the
        // next check.
        sec.bars = sr.integer("bars", 0, 1, 256);
        if (sec.bars == 0) sr.fail("bars", "is required");
        const long long steps = static_cast<long long>(sec.bars) * steps_per_bar;
        const nlohmann::json* lanes = sr.child("lanes");
        if (lanes == nullptr || !lanes->is_object()) sr.fail("lanes", "must be an object of instrument lanes");
        ObjectReader lr(*lanes, file, sr.field("lanes"));
        for (auto lane = lanes->begin(); lane != lanes->end(); ++lane) {
            const std::string& inst_name = lane.key();
            lr.child(inst_name);
            auto found = index.find(inst_name);
            if (found == index.end()) lr.fail(inst_name, "no instrument of that name");
            const Instrument& inst = t.instruments[static_cast<std::size_t>(found->second)];
            std::vector<std::string> tokens = lane_tokens(lane.value(), lr, inst_name);
            // A short lane is tiled over the section, so its length must divide the section's. In
            // a 4-bar section of 16 steps per bar (64 steps), 16 tokens play four times, while 24
            // tokens would break off mid-pattern and are refused.
            if (steps % static_cast<long long>(tokens.size()) != 0)
                lr.fail(inst_name,
                        fmt::format("{} steps do not fill the section's {} steps evenly", tokens.size(), steps));
            // Index of the note a "-" extends (a pointer would dangle when the list grows).
            std::size_t open = kNone;
            // The open note survives the wrap from the last token back to the first, so a hold may
            // run from one pass of the pattern into the next. It starts empty for each lane, so a
            // hold can't reach back into an earlier lane or section, and a "-" on the very first
            // step is an error.
            for (long long s = 0; s < steps; ++s) {
                const std::string& tok = tokens[static_cast<std::size_t>(s % static_cast<long long>(tokens.size()))];
                if (tok == ".") {
                    open = kNone;
                    continue;
                }
                if (tok == "-") {
                    if (open == kNone) lr.fail(inst_name, fmt::format("step {}: \"-\" holds no note", s + 1));
                    ++sec.events[open].steps;
                    continue;
                }
                // An event starts one step long and each following "-" adds one, so "C4 - - ."
                // yields a single event of 3 steps. Step numbers count from 0 here but from 1 in
                // the messages.
                NoteEvent ev;
                ev.instrument = found->second;
                ev.step = s;
                if (inst.kind != InstrumentKind::tone) {
                    if (tok == "x")
                        ev.velocity = 0.75;
                    else if (tok == "X")
                        ev.velocity = 1.0;
                    else if (tok == "o")
                        ev.velocity = 0.35;
                    else
                        lr.fail(inst_name, fmt::format("step {}: \"{}\" is not a drum hit (x, X, o)", s + 1, tok));
                    // Drum voices take their length from the instrument's decay, not from the
                    // event's step count. Clearing the open note therefore makes a "-" after a hit
                    // an error instead of a hold without effect.
                    sec.events.push_back(ev);
                    open = kNone;
                    continue;
                }
                // Splits a chord at "+", so "C4+E4+G4" puts three frequencies into one event. The
                // loop condition includes start == size: for "C4+" the empty last piece is still
                // looked up, fails as a note and is reported.
                std::size_t start = 0;
                while (start <= tok.size()) {
                    std::size_t plus = tok.find('+', start);
                    std::string note = tok.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                    double f = note_frequency(note);
                    if (f < 0)
                        lr.fail(inst_name, fmt::format("step {}: \"{}\" is not a note (like C#3 or Bb2)", s + 1, note));
                    ev.freqs.push_back(f);
                    if (plus == std::string::npos) break;
                    start = plus + 1;
                }
                sec.events.push_back(ev);
                open = sec.events.size() - 1;
            }
        }
        sr.finish();
        parsed.emplace(it.key(), std::move(sec));
    }

    const nlohmann::json* order = r.child("order");
    if (order == nullptr || !order->is_array() || order->empty()) r.fail("order", "must be a non-empty list");
    for (std::size_t i = 0; i < order->size(); ++i) {
        const auto& entry = (*order)[i];
        std::string field = fmt::format("order[{}]", i);
        if (!entry.is_string()) throw SourceError(file, field, "must be a section name");
        auto sec = parsed.find(entry.get<std::string>());
        if (sec == parsed.end())
            throw SourceError(file, field, fmt::format("no section \"{}\"", entry.get<std::string>()));
        // Each event is copied because the order list may name a section more than once. Its step
        // is still relative to the section; adding the steps laid down so far makes it absolute,
        // so after a first section of 32 steps, step 4 becomes 36. The total may grow only after
        // this loop.
        for (NoteEvent ev : sec->second.events) {
            ev.step += t.total_steps;
            t.events.push_back(std::move(ev));
        }
        t.total_steps += static_cast<long long>(sec->second.bars) * steps_per_bar;
        t.bars += sec->second.bars;
    }
    r.finish();
    return t;
}

Track load_track(const std::string& path) {
    nlohmann::json doc = read_json_file(path);
    return parse_track(doc, path, std::filesystem::path(path).stem().string());
}

// The names are checked in the order of kPlaylistNames, which is also the order of the result. A
// track needs an existing source file here, but its contents aren't parsed. The lines after each
// fail call use the value just tested, so they count on fail not returning.
Playlists load_playlists(const std::string& path, const std::string& music_dir) {
    nlohmann::json doc = read_json_file(path);
    ObjectReader r(doc, path, "");
    Playlists p;
    for (const char* list : kPlaylistNames) {
        const nlohmann::json* v = r.child(list);
        if (v == nullptr) r.fail(list, "is required");
        if (!v->is_array() || v->empty()) r.fail(list, "must be a non-empty list of track names");
        std::vector<std::string> tracks;
        for (std::size_t i = 0; i < v->size(); ++i) {
            std::string field = fmt::format("{}[{}]", list, i);
            if (!(*v)[i].is_string()) throw SourceError(path, field, "must be a track name");
            std::string track = (*v)[i].get<std::string>();
            if (!std::filesystem::exists(std::filesystem::path(music_dir) / (track + ".json")))
                throw SourceError(path, field, fmt::format("no track source {}.json", track));
            tracks.push_back(track);
        }
        p.lists.emplace_back(list, std::move(tracks));
    }
    r.finish();
    return p;
}

// ---------------------------------------------------------------------------------------------
// Voices

namespace {

// Band-limited step correction: keeps the saw and square from aliasing into a hiss on high notes.
double poly_blep(double t, double dt) {
    // t is the phase from 0 to 1 and dt its advance per sample. The correction is non-zero only
    // within one sample of the wrap and suits a jump from -1 to +1. With dt = 0.01 it gives -0.25
    // at phase 0.005 and +0.25 at 0.995, rounding off both sides of the edge.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Renders one note or chord as a mono voice: oscillators, an optional sub sine, then a low-pass
// that follows the envelope, then the envelope itself. The result is longer than the written note
// by the release time; render_track lets that part overlap whatever follows.
std::vector<double> render_tone(const Instrument& in, const NoteEvent& ev, double step_seconds, Rng& rng) {
    const double gate = ev.steps * step_seconds;
    const auto gate_n = static_cast<std::size_t>(gate * kSampleRate);
    const auto n = gate_n + static_cast<std::size_t>(in.release * kSampleRate);
    std::vector<double> out(n, 0.0);

    struct Osc {
        double freq, phase;
    };
    std::vector<Osc> oscs;
    for (double f : ev.freqs) {
        for (int u = 0; u < in.unison; ++u) {
            // Spreads the unison voices evenly around the note, in cents: 3 voices with detune 20
            // sit at -10, 0 and +10. A single voice takes the other branch, which avoids dividing
            // by zero. The random start phase keeps stacked voices from beginning in step.
            double spread = in.unison > 1 ? (static_cast<double>(u) / (in.unison - 1) - 0.5) * in.detune : 0.0;
            oscs.push_back({f * std::exp2(spread / 1200.0), 0.5 + 0.5 * rng.bipolar()});
        }
    }
    // Voices with unrelated phases add up in power, so loudness grows with the square root of
    // their number; four voices are each scaled by 0.5. Chords and thick unison thus stay near the
    // level of a single note.
    const double voice_norm = 1.0 / std::sqrt(static_cast<double>(oscs.size()));
    const int wave = in.wave == "saw" ? 0 : in.wave == "square" ? 1 : in.wave == "triangle" ? 2 : 3;
    double sub_phase = 0;
    Svf filter;
    double level = 0, release_from = 0;
    // With a time constant of a third of the decay, about 5 % of the drop is left when the decay
    // time is over: with sustain 0.7 the level is then about 0.715.
    const double decay_tau = std::max(in.decay / 3.0, 1e-4);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i < gate_n) {
            // With an attack of 0 this test is never true, so the division below is not reached
            // and the note starts at full level.
            if (t < in.attack) {
                level = t / in.attack;
            } else {
                level = in.sustain + (1.0 - in.sustain) * std::exp(-(t - in.attack) / decay_tau);
            }
            // Remembering the last level lets the release start where the note really was. A note
            // shorter than its attack then fades from its partial level instead of jumping to the
            // sustain.
            release_from = level;
        } else {
            // x runs from 0 towards 1 over the release, and squaring the remainder makes the fall
            // steep at first: halfway through, a quarter of the level is left.
            double x = static_cast<double>(i - gate_n) / static_cast<double>(n - gate_n);
            level = release_from * (1.0 - x) * (1.0 - x);
        }
        const double vib =
            in.vibrato > 0 ? std::exp2(in.vibrato / 1200.0 * std::sin(kTwoPi * in.vibrato_rate * t)) : 1.0;
        double s = 0;
        for (Osc& o : oscs) {
            const double dt = o.freq * vib / kSampleRate;
            o.phase += dt;
            if (o.phase >= 1.0) o.phase -= 1.0;
            if (wave == 0) {
                s += 1.0 - 2.0 * o.phase + poly_blep(o.phase, dt);
            } else if (wave == 1) {
                // The square jumps up at phase 0 and down at 0.5. The second correction is taken
                // half a cycle away and subtracted, because that edge goes the other way.
                double q = o.phase < 0.5 ? 1.0 : -1.0;
                q += poly_blep(o.phase, dt);
                q -= poly_blep(std::fmod(o.phase + 0.5, 1.0), dt);
                s += q;
            } else if (wave == 2) {
                s += o.phase < 0.5 ? 4.0 * o.phase - 1.0 : 3.0 - 4.0 * o.phase;
            } else {
                s += std::sin(kTwoPi * o.phase);
            }
        }
        s *= voice_norm;
        // The sub follows the first note written in a chord, an octave below it. It ignores
        // vibrato and unison and is added after the voice scaling, so its strength doesn't depend
        // on how many oscillators play.
        if (in.sub > 0 && !ev.freqs.empty()) {
            sub_phase += ev.freqs[0] * 0.5 / kSampleRate;
            if (sub_phase >= 1.0) sub_phase -= 1.0;
            s += in.sub * std::sin(kTwoPi * sub_phase);
        }
        // Filter coefficients are refreshed every 16 samples to save work, and sample 0 is
        // included, so the filter is set before its first use. The envelope opens the cutoff in
        // octaves: 1000 Hz with env_amount 2 reaches 4000 Hz at full level.
        if ((i & 15u) == 0) filter.set(in.cutoff * std::exp2(in.env_amount * level), in.resonance);
        s = filter.process(s).low;
        out[i] = s * level * ev.velocity;
    }
    return out;
}

std::vector<double> render_kick(const Instrument& in, const NoteEvent& ev, Rng& rng) {
    // After six decay times the exponential is down to about 0.25 %, so cutting there isn't heard
    // as a step. The extra 10 ms also leaves room for the 4 ms click when the decay is tiny.
    const auto n = static_cast<std::size_t>((in.decay * 6.0 + 0.01) * kSampleRate);
    std::vector<double> out(n);
    double phase = 0;
    Svf click_hp;
    click_hp.set(2500, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch falls exponentially towards pitch_end: from 150 to 45 Hz with pitch_decay 0.04
        // it is near 84 Hz after 40 ms. Because the frequency changes, phase is summed sample by
        // sample; computing the sine from f * t would bend the pitch wrongly.
        const double f = in.pitch_end + (in.pitch_start - in.pitch_end) * std::exp(-t / in.pitch_decay);
        phase += f / kSampleRate;
        double s = std::sin(kTwoPi * phase) * std::exp(-t / in.decay);
        if (t < 0.004) s += in.click * click_hp.process(rng.bipolar()).high * (1.0 - t / 0.004);
        out[i] = s * ev.velocity;
    }
    return out;
}

// High-passed then low-passed noise forms the body of the drum, and hp and lp bound its band. The
// optional sine gives it a pitch and dies out faster, at 0.6 of the decay time, so the end of the
// hit is mostly noise.
std::vector<double> render_noise(const Instrument& in, const NoteEvent& ev, Rng& rng) {
    const auto n = static_cast<std::size_t>((in.decay * 6.0 + 0.01) * kSampleRate);
    std::vector<double> out(n);
    Svf hp, lp;
    hp.set(in.hp, 0.2);
    lp.set(in.lp, 0.2);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double s = lp.process(hp.process(rng.bipolar()).high).low * std::exp(-t / in.decay);
        if (in.tone > 0) {
            phase += in.tone / kSampleRate;
            s += in.tone_mix * std::sin(kTwoPi * phase) * std::exp(-t / (in.decay * 0.6));
        }
        // A 1 ms onset ramp: drums still snap, but nothing clicks.
        out[i] = s * ev.velocity * std::min(1.0, t / 0.001);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reverb: four damped combs into two all-passes per channel, the right channel's lines a little
// longer so the tail spreads across the stereo field.

class Reverb {
public:
    // Spread lengthens each delay line by that many samples. The line lengths differ from one
    // another so that their echoes don't pile up on the same sample.
    Reverb(double room, double damp, int spread) : _room(room), _damp(damp) {
        for (int d : {1116, 1188, 1277, 1356})
            _combs.push_back({std::vector<double>(static_cast<std::size_t>(d + spread)), 0, 0});
        for (int d : {556, 441})
            _alls.push_back({std::vector<double>(static_cast<std::size_t>(d + spread)), 0, 0});
    }
    double process(double x) {
        double out = 0;
        for (Line& c : _combs) {
            // The slot is read before it is overwritten, which makes the delay equal to the buffer
            // length. What goes back in passes a one-pole low-pass, so highs die sooner as damp
            // rises. The room factor has to stay below 1 or the loop would never decay;
            // parse_track caps it at 0.98.
            double y = c.buf[c.pos];
            c.store = y * (1.0 - _damp) + c.store * _damp;
            c.buf[c.pos] = x + c.store * _room;
            c.pos = (c.pos + 1) % c.buf.size();
            out += y;
        }
        for (Line& a : _alls) {
            // The all-passes run in series and smear the summed comb echoes into a denser tail.
            // Here too the old value must be read before the slot is written.
            double b = a.buf[a.pos];
            a.buf[a.pos] = out + b * 0.5;
            a.pos = (a.pos + 1) % a.buf.size();
            out = b - out;
        }
        return out * 0.25;
    }

private:
    // pos is both the next slot to read and the next to write. store holds the damping filter's
    // state and is used by the combs alone.
    struct Line {
        std::vector<double> buf;
        std::size_t pos;
        double store;
    };
    double _room, _damp;
    std::vector<Line> _combs, _alls;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The mix

Stereo render_track(const Track& t) {
    const double step_s = t.step_seconds();
    const auto body = static_cast<std::size_t>(std::llround(static_cast<double>(t.total_steps) * step_s * kSampleRate));
    const auto out_n = static_cast<std::size_t>(t.sample_count());
    const std::size_t spare = 6 * static_cast<std::size_t>(kSampleRate);  // room for releases and reverb
    const std::size_t n = std::max(body, out_n) + spare;
    std::vector<double> left(n, 0.0), right(n, 0.0), send(n, 0.0);

    // One generator, seeded from the track name, serves all voices in event order, so the same
    // source renders the same clip. Adding or moving an event changes the random phases and noise
    // of those after it, and renaming the track changes them throughout.
    Rng rng(hash_name(t.name.c_str()));
    for (const NoteEvent& ev : t.events) {
        const Instrument& in = t.instruments[static_cast<std::size_t>(ev.instrument)];
        std::vector<double> v = in.kind == InstrumentKind::tone   ? render_tone(in, ev, step_s, rng)
                                : in.kind == InstrumentKind::kick ? render_kick(in, ev, rng)
                                                                  : render_noise(in, ev, rng);
        // The start is rounded from the absolute step rather than summed step by step, so rounding
        // errors don't build up and the beat doesn't drift over a long track.
        const auto start = static_cast<std::size_t>(std::llround(static_cast<double>(ev.step) * step_s * kSampleRate));
        // Pan -1 gives angle 0 and plays left only, 0 gives about 0.707 on both sides, and 1 plays
        // right only.
        const double angle = (in.pan + 1.0) * std::numbers::pi / 4.0;  // equal-power pan
        const double gl = std::cos(angle) * in.gain, gr = std::sin(angle) * in.gain;
        // A voice that outlasts the spare room is cut at the end of the buffer instead of writing
        // past it.
        for (std::size_t i = 0; i < v.size() && start + i < n; ++i) {
            left[start + i] += v[i] * gl;
            right[start + i] += v[i] * gr;
            send[start + i] += v[i] * in.gain * in.reverb;
        }
    }

    Reverb rl(t.reverb_room, t.reverb_damp, 0), rr(t.reverb_room, t.reverb_damp, 23);
    for (std::size_t i = 0; i < n; ++i) {
        left[i] += t.reverb_mix * rl.process(send[i]);
        right[i] += t.reverb_mix * rr.process(send[i]);
    }

    if (t.loop) {
        // Fold everything that rings past the loop point back onto the start: when the player loops
        // the clip, the tail of the last bar sounds over the first as it would in a live repeat.
        for (std::size_t i = body; i < n; ++i) {
            // The modulo matters when the loop is shorter than the spare 6 s: a 2 s loop collects
            // three wrapped passes. Reads stay at or beyond body and writes below it, so nothing
            // is folded twice. body can't be 0 for a parsed track, which has at least one section
            // of at least one bar.
            left[(i - body) % body] += left[i];
            right[(i - body) % body] += right[i];
        }
    }
    left.resize(out_n);
    right.resize(out_n);

    // The tiny floor keeps a silent track from dividing by zero. Scaling the peak to 0.89 leaves
    // about 1 dB below full scale.
    double peak = 1e-9;
    for (std::size_t i = 0; i < out_n; ++i)
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    const double scale = 0.89 / peak;
    Stereo s{std::vector<float>(out_n), std::vector<float>(out_n)};
    // A loop gets no fade, as that would leave a dip at each repeat. A sting fades over its last
    // 0.6 s or its whole tail if shorter, so the fade stays clear of the written steps and ends on
    // exactly zero.
    const auto fade = static_cast<std::size_t>(t.loop ? 0 : std::min(0.6, t.tail) * kSampleRate);
    for (std::size_t i = 0; i < out_n; ++i) {
        double g = scale;
        std::size_t from_end = out_n - 1 - i;
        if (from_end < fade) g *= static_cast<double>(from_end) / static_cast<double>(fade);
        s.left[i] = static_cast<float>(left[i] * g);
        s.right[i] = static_cast<float>(right[i] * g);
    }
    return s;
}

}  // namespace lastline::audio
