// The music: every list the music manager asks for names rendered tracks of the right kind and
// length, renders are reproducible, and bad note patterns are refused with a precise message.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Checked.hpp"
#include "tools/audio/audio_files.hpp"
#include "tools/audio/music.hpp"
#include "tools/audio/source_reader.hpp"

namespace fs = std::filesystem;
using namespace lastline::audio;

namespace {

// The JSON sources come from the source tree, while the OGG files in the first test come from
// LASTLINE_TEST_ASSETS, so that test compares what a source asks for with what was rendered from
// it.
const fs::path kMusicSources = fs::path(LASTLINE_SOURCE_DIR) / "assets/Music";

// Only these two lists hold pieces that play once. A list under another name falls into the loop
// branch of the first test and has to meet the loop rules there.
bool is_sting_list(const std::string& list) {
    return list == "LIST_VICTORY" || list == "LIST_GAME_OVER";
}

}  // namespace

// Walks each playlist entry and loads both sides of it: the JSON source through load_track and the
// rendered file through probe_ogg. The list a track sits in, not the track itself, decides whether
// it is checked as a sting or as a loop.
TEST(Playlists, EveryListNamesRenderedTracksOfTheRightKindAndLength) {
    Playlists p = load_playlists((kMusicSources / "playlists.json").string(), kMusicSources.string());
    // Fixes the count first, because an empty map would let the loop below pass without checking a
    // single track.
    ASSERT_EQ(p.lists.size(), 5u);
    for (const auto& [list, tracks] : p.lists) {
        for (const std::string& name : tracks) {
            SCOPED_TRACE(::testing::Message() << list << " " << name);
            Track track = load_track((kMusicSources / (name + ".json")).string());
            // probe_ogg gives nullopt for a missing file as well as a damaged one, so a track that
            // was never rendered fails at the assertion that follows.
            std::optional<OggInfo> ogg =
                probe_ogg((fs::path(LASTLINE_TEST_ASSETS) / "Music" / (name + ".ogg")).string());
            ASSERT_HAS_VALUE(ogg);
            EXPECT_EQ(ogg->channels, 2);
            EXPECT_EQ(ogg->sample_rate, 44100);
            // Exact on purpose: the length read from the last page must equal the length the
            // source works out, with no encoder padding left at the end.
            EXPECT_EQ(ogg->samples, track.sample_count());
            const double seconds = static_cast<double>(ogg->samples) / 44100.0;
            if (is_sting_list(list)) {
                EXPECT_FALSE(track.loop);
                EXPECT_GE(seconds, 4.0);
                EXPECT_LE(seconds, 8.0);
            } else {
                // A loop is a whole number of bars, so the music source can repeat it on the beat.
                EXPECT_TRUE(track.loop);
                EXPECT_GE(seconds, 30.0);
                EXPECT_LE(seconds, 90.0);
                // One bar in samples, built up from seconds per step, steps per beat and beats per
                // bar. It stays a double, since a bar need not be a whole number of samples; the
                // check below therefore allows one sample of rounding over the whole track.
                const double bar = track.step_seconds() * track.steps_per_beat * track.beats_per_bar * 44100.0;
                EXPECT_NEAR(static_cast<double>(ogg->samples), bar * track.bars, 1.0);
            }
        }
    }
}

TEST(Playlists, MissingListOrUnknownTrackIsRefused) {
    // Four valid lists without the closing brace. Each case adds its own ending, so LIST_GAME_OVER
    // is the only required list that can be absent or wrong.
    const std::string all = R"("LIST_SOUND_TRACK": ["menu_night_watch"], "LIST_GAMEPLAY": ["gameplay_horde"],
                             "LIST_LAST_WAVE": ["last_wave_stand"], "LIST_VICTORY": ["victory_dawn"])";
    struct Case {
        std::string text, message;
    };
    // The last case gives a valid LIST_GAME_OVER, which leaves the extra LIST_BOSS as its only
    // problem. Positions inside a list count from 0, as in LIST_GAME_OVER[0].
    const Case cases[] = {
        {"{" + all + "}", "LIST_GAME_OVER: is required"},
        {"{" + all + R"(, "LIST_GAME_OVER": []})", "LIST_GAME_OVER: must be a non-empty list of track names"},
        {"{" + all + R"(, "LIST_GAME_OVER": ["game_over_rise"]})",
         "LIST_GAME_OVER[0]: no track source game_over_rise.json"},
        {"{" + all + R"(, "LIST_GAME_OVER": ["game_over_fall"], "LIST_BOSS": ["gameplay_horde"]})",
         "LIST_BOSS: unknown field"},
    };
    fs::path file = fs::temp_directory_path() / "lastline_playlists_test.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before load_playlists opens the same path.
        std::ofstream(file, std::ios::trunc) << c.text;
        try {
            load_playlists(file.string(), kMusicSources.string());
            // Reached only when the loader did not throw. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
        }
    }
}

// Renders one sting twice from the same Track and compares the samples exactly, so any state
// carried over from the first render would show up as a difference.
TEST(MusicRender, IsReproducibleAndAudibleOnBothChannels) {
    Track t = load_track((kMusicSources / "victory_dawn.json").string());
    Stereo a = render_track(t);
    Stereo b = render_track(t);
    ASSERT_EQ(a.left, b.left);
    ASSERT_EQ(a.right, b.right);
    ASSERT_EQ(static_cast<long long>(a.left.size()), t.sample_count());
    double el = 0, er = 0, peak = 0;
    for (std::size_t i = 0; i < a.left.size(); ++i) {
        el += a.left[i] * a.left[i];
        er += a.right[i] * a.right[i];
        peak = std::max({peak, static_cast<double>(std::fabs(a.left[i])), static_cast<double>(std::fabs(a.right[i]))});
    }
    // RMS is taken per channel, so a track panned fully to one side fails even though its overall
    // level is fine.
    EXPECT_GT(std::sqrt(el / a.left.size()), 0.05);
    EXPECT_GT(std::sqrt(er / a.right.size()), 0.05);
    EXPECT_LT(peak, 0.95);
    EXPECT_LT(std::fabs(a.left.back()), 0.01);  // a sting fades out instead of stopping dead
}

// A4 is the 440 Hz reference and each semitone is a factor of 2^(1/12): C4 lies nine semitones
// lower, 440 * 2^(-9/12) = 261.626, and A2 two octaves lower, 440 / 4 = 110.
TEST(MusicNotes, NamesMapToEqualTemperament) {
    EXPECT_DOUBLE_EQ(note_frequency("A4"), 440.0);
    EXPECT_NEAR(note_frequency("C4"), 261.626, 0.001);
    EXPECT_NEAR(note_frequency("C#4"), note_frequency("Db4"), 1e-9);
    EXPECT_NEAR(note_frequency("A2"), 110.0, 1e-9);
    // A bad name is reported by a negative frequency, not by an exception. The list covers a
    // letter outside A to G, a missing octave, lower case, a double sharp and trailing text.
    for (const char* bad : {"H3", "A", "a4", "C##4", "C4x", "Cb"})
        EXPECT_LT(note_frequency(bad), 0) << bad;
}

TEST(MusicSourceErrors, NameTheFileTheFieldAndTheProblem) {
    // A one-bar track with a synth and a drum; each case breaks one thing.
    auto track = [](const std::string& lanes, const std::string& extra = "") {
        // `extra` lands after the tempo, so a case can add a field or a second "tempo". The case
        // with 500 expects the later value to be the one that is checked.
        return R"({"tempo": 120, )" + extra + R"("instruments": {"lead": {"type": "tone"}, "kick": {"type": "kick"}},
               "sections": {"A": {"bars": 1, "lanes": {)" +
               lanes + R"(}}}, "order": ["A"]})";
    };
    struct Case {
        std::string text, message;
    };
    // Steps in a message count from 1, entries of "order" from 0. A one-bar section has 16 steps,
    // so a lane of 4 fits four times while one of 7 leaves 2 over. The other lanes use 4 or 16
    // steps, which keeps their length valid and the intended mistake the only one.
    const Case cases[] = {
        {track(R"("lead": "H3 - - - . . . . . . . . . . . .")"),
         R"(sections.A.lanes.lead: step 1: "H3" is not a note (like C#3 or Bb2))"},
        {track(R"("lead": "A3 - - - A3 - -")"),
         "sections.A.lanes.lead: 7 steps do not fill the section's 16 steps evenly"},
        {track(R"("lead": "- A3 . .")"), R"(sections.A.lanes.lead: step 1: "-" holds no note)"},
        {track(R"("bass": "A3 . . .")"), "sections.A.lanes.bass: no instrument of that name"},
        {track(R"("kick": "x . y .")"), R"(sections.A.lanes.kick: step 3: "y" is not a drum hit (x, X, o))"},
        {track(R"("kick": "x*0 . . .")"), R"(sections.A.lanes.kick: "x*0" needs a repeat count of 1 to 999)"},
        {track(R"("kick": "x . . .")", R"("tempo": 500, )"), "tempo: 500 is outside 30 .. 300"},
        {track(R"("kick": "x . . .")", R"("tmepo": 90, )"), "tmepo: unknown field"},
        {R"({"tempo": 120, "instruments": {"lead": {"type": "tone", "wave": "pulse"}}, "sections": {}, "order": []})",
         R"(instruments.lead.wave: "pulse" is not one of saw, square, triangle, sine)"},
        {R"({"tempo": 120, "instruments": {"k": {"type": "kick"}}, "sections": {"A": {"bars": 1, "lanes": {}}},
           "order": ["A", "B"]})",
         R"(order[1]: no section "B")"},
    };
    fs::path file = fs::temp_directory_path() / "lastline_track_test.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::ofstream(file, std::ios::trunc) << c.text;
        try {
            load_track(file.string());
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
        }
    }
}

// Follows one lane string through to events. The chord, two holds from -*2 and a rest make 4
// steps, and A2 with its holds and rest makes 4 more; the bar sign takes no step.
TEST(MusicLanes, HoldsRepeatsAndChordsBecomeNotes) {
    fs::path file = fs::temp_directory_path() / "lastline_lanes_test.json";
    std::ofstream(file, std::ios::trunc) << R"({"tempo": 120, "instruments": {"pad": {"type": "tone"}},
      "sections": {"A": {"bars": 2, "lanes": {"pad": ["C3+E3+G3 -*2 . | A2 -*2 ."]}}}, "order": ["A", "A"]})";
    Track t = load_track(file.string());
    // An 8-step row repeats four times over two sections of two bars.
    ASSERT_EQ(t.events.size(), 16u);
    // Two bars of 16 steps, played twice by the order list, give 64 steps. Each 8-step row yields
    // 2 events, hence 64 / 8 * 2 = 16 of them.
    EXPECT_EQ(t.total_steps, 64);
    EXPECT_EQ(t.bars, 4);
    // The note's own step plus the two holds; the rest ends it. All three chord notes share this
    // one event.
    EXPECT_EQ(t.events[0].steps, 3);
    EXPECT_EQ(t.events[0].freqs.size(), 3u);
    EXPECT_EQ(t.events[1].step, 4);
    EXPECT_EQ(t.events[1].steps, 3);
    EXPECT_EQ(t.events[8].step, 32);  // the second pass of the section starts after the first
}
