// The rendered effects: one clip per sound the game names, each one audible, unclipped and quiet at
// both ends, byte-for-byte what a fresh render gives, and bad sources stopping the build.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tools/audio/audio_files.hpp"
#include "tools/audio/dsp.hpp"
#include "tools/audio/sfx.hpp"
#include "tools/audio/source_reader.hpp"

namespace fs = std::filesystem;
using namespace lastline::audio;

namespace {

// The game's sound list in value order; the sound manager loads "Sounds/" + name.
constexpr std::array<const char*, 45> kSounds = {"ui_click_next",
                                                 "ui_click_back",
                                                 "ui_purchase",
                                                 "ui_victory",
                                                 "ui_game_over",
                                                 "ui_wood_board",
                                                 "ui_upgrade",
                                                 "ui_equiped",
                                                 "ui_cannot",
                                                 "sfx_gun_glock",
                                                 "sfx_gun_ak",
                                                 "sfx_gun_ar15",
                                                 "sfx_gun_bazoka",
                                                 "sfx_gun_firegun",
                                                 "sfx_gun_gunmachine",
                                                 "sfx_gun_electric",
                                                 "sfx_gun_shotgun",
                                                 "sfx_gun_m16",
                                                 "sfx_reload",
                                                 "sfx_zombie_gruzz_boss",
                                                 "sfx_zombie_gruzz_1",
                                                 "sfx_zombie_gruzz_2",
                                                 "sfx_zombie_gruzz_3",
                                                 "sfx_zombie_gruzz_4",
                                                 "sfx_zombie_gruzz_5",
                                                 "sfx_zom_attack_1",
                                                 "sfx_zom_attack_2",
                                                 "sfx_zom_attack_3",
                                                 "sfx_zom_attack_4",
                                                 "sfx_zom_attack_5",
                                                 "sfx_drum",
                                                 "sfx_zombie_ruoi_shot",
                                                 "sfx_zom_bullet_explosion",
                                                 "sfx_boss_shot_bullet",
                                                 "sfx_boss_shot_fire",
                                                 "sfx_boss_shot_stone",
                                                 "sfx_throw_big_bomb",
                                                 "sfx_throw",
                                                 "sfx_explosion_grenade",
                                                 "sfx_explosion_bigbomb",
                                                 "sfx_explosion_freeze",
                                                 "sfx_break",
                                                 "sfx_zombie_die1",
                                                 "sfx_zombie_die2",
                                                 "sfx_zombie_die3"};

// The JSON a clip is made from, in the source tree. Its base name has to match the sound name
// exactly.
fs::path source(const std::string& name) {
    return fs::path(LASTLINE_SOURCE_DIR) / "assets/Sounds" / (name + ".json");
}
// The clip the build wrote for the same name; the tests below read it but do not write to it.
fs::path rendered(const std::string& name) {
    return fs::path(LASTLINE_TEST_ASSETS) / "Sounds" / (name + ".wav");
}

// Gives a path in a folder of the tests' own under the system's temp directory. The folder is
// created on demand, and create_directories accepts one that already exists, so each caller can
// simply ask for a name.
fs::path scratch(const std::string& file) {
    fs::path dir = fs::temp_directory_path() / "lastline_audio_tests";
    fs::create_directories(dir);
    return dir / file;
}

}  // namespace

// Compares the two sets in both directions: a sound without a source and a source without a sound
// both fail.
TEST(SoundSources, EverySoundHasExactlyOneSourceAndNoStrayOnes) {
    std::set<std::string> expected(kSounds.begin(), kSounds.end());
    // A set drops duplicates, so a name listed twice in kSounds would make it smaller than the
    // array and stop the test here.
    ASSERT_EQ(expected.size(), kSounds.size());
    std::set<std::string> found;
    // Looks at this folder only, not at subfolders. Files with other extensions are skipped, and
    // the stem turns "sfx_throw.json" into "sfx_throw".
    for (const auto& entry : fs::directory_iterator(fs::path(LASTLINE_SOURCE_DIR) / "assets/Sounds")) {
        if (entry.path().extension() == ".json") found.insert(entry.path().stem().string());
    }
    EXPECT_EQ(found, expected);  // a misspelt file name would leave the game with a missing clip
}

// Measures the files the build wrote, read back through read_wav, so the limits apply to the
// 16-bit samples and not to the renderer's floats.
TEST(RenderedSounds, EveryClipIsAudibleUnclippedAndStartsAndEndsAtRest) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        std::optional<WavData> wav = read_wav(rendered(name).string());
        // An ASSERT leaves the whole test, not just this round of the loop, so after an unreadable
        // clip the names behind it go unchecked in that run.
        ASSERT_TRUE(wav.has_value()) << rendered(name);
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->sample_rate, 44100);
        EXPECT_EQ(wav->bits, 16);
        const auto& s = wav->samples;
        // 44100 / 20 is 2205 samples. Passing this also guarantees that front(), back() and the
        // division by the size below have samples to work on.
        ASSERT_GT(s.size(), 44100u / 20);  // at least 50 ms
        EXPECT_LT(s.size(), 44100u * 4);   // an effect, not a track
        // Peak and energy are gathered in one pass, in double, so that summing up to 176400 small
        // squares does not lose precision.
        double peak = 0, energy = 0;
        for (float v : s) {
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
            energy += static_cast<double>(v) * v;
        }
        const double rms = std::sqrt(energy / static_cast<double>(s.size()));
        EXPECT_GT(peak, 0.3);
        // The source reader accepts a level of at most 0.97, as the error cases below show, so
        // this limit sits just above the highest level a source may ask for.
        EXPECT_LT(peak, 0.98);  // headroom: nothing reaches full scale
        // The peak check alone would pass a clip that is silent but for one click; the RMS needs
        // sound over a good part of its length.
        EXPECT_GT(rms, 0.02);
        // The first and last samples sit at rest, so starting or cutting a clip never clicks.
        EXPECT_LT(std::fabs(s.front()), 0.01);
        EXPECT_LT(std::fabs(s.back()), 0.01);
    }
}

// Renders each effect twice in this process, then writes the result and compares the file with the
// build's. The first step catches state kept between renders, the second a build output that no
// longer matches its source or the renderer.
TEST(RenderedSounds, BuildOutputEqualsAFreshRender) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        Effect effect = load_effect(source(name).string());
        std::vector<float> a = render_effect(effect);
        std::vector<float> b = render_effect(effect);
        ASSERT_EQ(a, b);  // same process, same seed
        fs::path out = scratch(std::string(name) + ".wav");
        // Uses the same writer whose format read_wav understands, so header and rounding take part
        // in the comparison as well as the samples.
        ASSERT_TRUE(write_wav(out.string(), a));
        // And the same bytes the build's own run of the generator wrote.
        std::ifstream x(out, std::ios::binary), y(rendered(name), std::ios::binary);
        // The empty braces make the end-of-stream iterator, so each string takes in its whole
        // file. Comparing inside EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print
        // both binary strings.
        std::string bx((std::istreambuf_iterator<char>(x)), {}), by((std::istreambuf_iterator<char>(y)), {});
        EXPECT_TRUE(bx == by);
    }
}

// Changes nothing but the seed between the two renders. It needs an effect whose sound depends on
// the seed; one made of plain tones alone could come out the same both times.
TEST(RenderedSounds, SeedsMakeDifferentNoise) {
    Effect e = load_effect(source("sfx_gun_shotgun").string());
    std::vector<float> a = render_effect(e);
    e.seed += 1;
    EXPECT_NE(render_effect(e), a);
}

// Each case is a small source with one mistake, and the whole message is compared, so changing a
// message or a limit in the reader means changing it here too.
TEST(SoundSourceErrors, NameTheFileTheFieldAndTheProblem) {
    // A valid layer to set beside a mistake elsewhere. Placed before a bad layer, it proves that
    // the index in the message is counted: the error is then at layers[1].
    const std::string ok_layer = R"({"wave": "saw", "freq": 100})";
    struct Case {
        std::string text;
        std::string message;  // after "<file>: "
    };
    const Case cases[] = {
        {R"({"layers": [{"wave": "sawtooth", "freq": 100}]})",
         "layers[0].wave: \"sawtooth\" is not one of square, saw, sine, triangle, noise"},
        {R"({"layers": [{"wave": "saw"}]})", "layers[0].freq: is required"},
        {R"({"layers": [{"wave": "saw", "freq": -5}]})", "layers[0].freq: -5 is outside 1 .. 20000"},
        {R"({"layers": [{"wave": "saw", "freq": 100, "decya": 0.2}]})", "layers[0].decya: unknown field"},
        {R"({"layers": [{"wave": "saw", "freq": 100, "sustain": 0, "decay": 0}]})",
         "layers[0].decay: the layer has no length (attack + sustain + decay is 0)"},
        {R"({"layers": [)" + ok_layer + R"(, {"wave": "saw", "freq": "high"}]})", "layers[1].freq: must be a number"},
        {R"({"layers": [{"wave": "saw", "freq": 100, "formants": [{"q": 3}]}]})",
         "layers[0].formants[0].freq: is required"},
        {R"({"layers": []})", "layers: must be a non-empty list"},
        {R"({"level": 1.5, "layers": [)" + ok_layer + "]}", "level: 1.5 is outside 0.05 .. 0.97"},
        {R"({"echo": {"feedback": 0.2}, "layers": [)" + ok_layer + "]}", "echo.delay: is required"},
        {R"({"layers": [)", "json: syntax error at line 1, column 13"},
        {R"([1, 2])", "json: must be an object"},
        {"{\n  \"layers\": [\n    {\"wave\": \"saw\",, \"freq\": 1}]}", "json: syntax error at line 3, column 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::path file = scratch("broken.json");
        // Truncating lets all cases share one file without leftovers of a longer text. The
        // temporary stream closes at the end of the statement, before load_effect reads the file.
        std::ofstream(file, std::ios::trunc) << c.text;
        try {
            load_effect(file.string());
            // Runs only if load_effect returned normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
        }
    }
}

// Runs the real command-line tool, since a build step sees only its exit status and the files it
// leaves. The failing run comes first and the good one reuses the same two paths.
TEST(SoundTool, BadSourceFailsTheBuildAndLeavesNoClip) {
    fs::path src = scratch("bad_effect.json");
    fs::path out = scratch("bad_effect.wav");
    fs::path err = scratch("bad_effect.err");
    std::ofstream(src, std::ios::trunc) << R"({"layers": [{"wave": "saw", "freq": 100, "gian": 1}]})";
    std::ofstream(out, std::ios::trunc) << "an old clip";  // a stale clip must not survive a failed render
    // The shell sends the tool's error output to a file, which is how the test gets hold of the
    // message.
    std::string cmd =
        std::string(LASTLINE_AUDIO_TOOL) + " sound " + src.string() + " " + out.string() + " 2> " + err.string();
    EXPECT_NE(std::system(cmd.c_str()), 0);
    // Had the old clip stayed, a later build could take it for an up-to-date result.
    EXPECT_FALSE(fs::exists(out));
    std::ifstream e(err);
    std::string line;
    std::getline(e, line);
    // The first line has to be the bare message, starting with the source path and with no prefix
    // from the tool.
    EXPECT_EQ(line, src.string() + ": layers[0].gian: unknown field");

    // The same source without the unknown field. Its success shows that the failure above came
    // from that field and not from the tool's path or arguments.
    std::ofstream(src, std::ios::trunc) << R"({"layers": [{"wave": "saw", "freq": 100}]})";
    cmd = std::string(LASTLINE_AUDIO_TOOL) + " sound " + src.string() + " " + out.string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    // Exit status 0 is not enough: the file must also parse as a 16-bit PCM WAV with a data chunk.
    EXPECT_TRUE(read_wav(out.string()).has_value());
}
