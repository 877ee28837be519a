// The music renderer: a track is a set of instruments (subtractive synth voices, a pitched kick,
// filtered-noise drums) playing note lanes written like tracker rows, grouped into sections that
// an order list strings together. Looping tracks fold their release and reverb tails back onto
// the start, so the loop point is seamless; stings keep their tail and fade out.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace lastline::audio {

enum class InstrumentKind { tone, kick, noise };

struct Instrument {
    std::string name;
    InstrumentKind kind = InstrumentKind::tone;
    // tone
    std::string wave = "saw";
    int unison = 1;
    double detune = 0;  // cents between the outermost unison voices
    double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.15;
    double cutoff = 4000, env_amount = 0, resonance = 0;  // env_amount in octaves
    double vibrato = 0, vibrato_rate = 5;                 // cents, Hz
    double sub = 0;                                       // sine an octave below
    // kick
    double pitch_start = 150, pitch_end = 45, pitch_decay = 0.04, click = 0.3;
    // noise
    double hp = 200, lp = 8000, tone = 0, tone_mix = 0;
    // all
    double gain = 0.5, pan = 0, reverb = 0.2;
};

struct NoteEvent {
    int instrument = 0;
    long long step = 0;
    int steps = 1;
    std::vector<double> freqs;  // empty for drum hits
    double velocity = 1;
};

struct Track {
    std::string name;
    double tempo = 120;
    int steps_per_beat = 4;
    int beats_per_bar = 4;
    bool loop = true;
    double tail = 1.5;  // stings only: seconds after the last step
    double reverb_room = 0.8, reverb_damp = 0.4, reverb_mix = 0.25;
    std::vector<Instrument> instruments;
    std::vector<NoteEvent> events;
    long long total_steps = 0;
    int bars = 0;

    double step_seconds() const { return 60.0 / (tempo * steps_per_beat); }
    // Sample length of the rendered clip.
    long long sample_count() const;
};

Track load_track(const std::string& path);
Track parse_track(const nlohmann::json& document, const std::string& file, const std::string& name);

struct Stereo {
    std::vector<float> left, right;
};
Stereo render_track(const Track& track);

// Note name ("C#3", "Bb2", "A4") to Hz; returns a negative value when it is not a note.
double note_frequency(const std::string& name);

// The playlists file: each of the game's five music lists and the tracks it names.
struct Playlists {
    std::vector<std::pair<std::string, std::vector<std::string>>> lists;
};
inline constexpr const char* kPlaylistNames[] = {"LIST_SOUND_TRACK", "LIST_GAMEPLAY", "LIST_LAST_WAVE", "LIST_VICTORY",
                                                 "LIST_GAME_OVER"};
// Checks that every list is present and non-empty and every track has a source in `music_dir`.
Playlists load_playlists(const std::string& path, const std::string& music_dir);

}  // namespace lastline::audio
