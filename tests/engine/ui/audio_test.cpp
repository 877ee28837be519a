// AudioSource on the null backend: overlapping one-shots, restart, pause, mute and volume, clip lengths,
// and clips loaded by resource path.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Resources.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "support/WorldFixture.hpp"

using namespace engine;

namespace {

// A mono 16-bit WAV of `seconds` of silence at 8 kHz.
std::string Wav(float seconds) {
    uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * static_cast<float>(rate)) * 2;
    std::string w = "RIFF";
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto le16 = [&](uint16_t v) {
        w += static_cast<char>(v & 0xff);
        w += static_cast<char>(v >> 8);
    };
    le32(36 + bytes);
    w += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(1);
    le32(rate);
    le32(rate * 2);
    le16(2);
    le16(16);
    w += "data";
    le32(bytes);
    w += std::string(bytes, '\0');
    return w;
}

// The pages an Ogg Vorbis reader needs to tell the length: the identification header and a last page.
std::string Ogg(uint32_t rate, uint64_t samples) {
    std::string o = "OggS";
    o += std::string(24, '\0');
    o += "\x01vorbis";
    o += std::string(4, '\0');  // version
    o += '\x02';                // channels
    for (int i = 0; i < 4; ++i)
        o += static_cast<char>((rate >> (8 * i)) & 0xff);
    o += std::string(16, '\0');
    o += "OggS";
    o += '\0';
    o += '\x04';
    for (int i = 0; i < 8; ++i)
        o += static_cast<char>((samples >> (8 * i)) & 0xff);
    o += std::string(16, '\0');
    return o;
}

class AudioTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Audio::UseNullBackend();
        null = Audio::null();
        shot = AudioClip::FromBytes("Sounds/shot", Wav(0.5f), AudioClip::Kind::Effect);
        music = AudioClip::FromBytes("Music/theme", Ogg(44100, uint64_t{44100} * 30), AudioClip::Kind::Stream);
        source = world->CreateObject("speaker")->AddComponent<AudioSource>();
    }
    NullAudioBackend* null = nullptr;
    std::unique_ptr<AudioClip> shot, music;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, LengthsComeFromTheFileHeaders) {
    EXPECT_NEAR(shot->length(), 0.5f, 1e-4f);
    EXPECT_NEAR(music->length(), 30.0f, 1e-3f);
    EXPECT_EQ(AudioLengthOf("not a sound"), 0.0f);
}

// A chunk size near 4 GiB must step past the end of the file, not wrap round to where it is (a hang at load).
TEST(AudioLength, ChunkSizesThatWrapEndTheWalk) {
    for (uint32_t size : {0xfffffff8u, 0xfffffff7u, 0xfffffffeu, 0xffffffffu}) {
        SCOPED_TRACE(size);
        std::string wav = std::string("RIFF") + std::string(4, '\0') + "WAVE" + "LIST";
        for (int i = 0; i < 4; ++i)
            wav += static_cast<char>((size >> (8 * i)) & 0xff);
        wav += std::string(24, '\xff');
        EXPECT_EQ(AudioLengthOf(wav), 0.0f);
    }
}

TEST_F(AudioTest, OneShotsOverlapAndEndOnTheirOwn) {
    source->PlayOneShot(shot.get());
    StepSeconds(0.25f);
    source->PlayOneShot(shot.get(), 0.5f);
    EXPECT_EQ(null->Sounding().size(), 2u);
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's clip
    StepSeconds(0.35f);
    ASSERT_EQ(null->Sounding().size(), 1u);  // the first has ended
    EXPECT_NEAR(null->Sounding()[0]->volume, 0.5f, 1e-6f);
    StepSeconds(0.3f);
    EXPECT_TRUE(null->Sounding().empty());
    EXPECT_EQ(null->history().size(), 2u);
}

// A long headless run plays sounds without end; what the null backend remembers of them must not grow. The ring's
// slots are reused by names of other lengths (one longer than a slot's own room): each must read back whole.
TEST_F(AudioTest, TheNullHistoryKeepsOnlyTheLatestPlays) {
    auto longer = AudioClip::FromBytes("Sounds/" + std::string(NullAudioBackend::kNameRoom, 'x'), Wav(0.1f),
                                       AudioClip::Kind::Effect);
    const size_t plays = NullAudioBackend::kHistoryKept * 3 + 7;
    auto clipOf = [&](size_t i) { return i + 1 == plays ? music.get() : i % 3 == 0 ? longer.get() : shot.get(); };
    for (size_t i = 0; i < plays; ++i) {
        source->PlayOneShot(clipOf(i));
        if (i % 64 == 0) StepSeconds(1.0f);  // the voices end as they would
    }
    ASSERT_EQ(null->history().size(), NullAudioBackend::kHistoryKept);
    EXPECT_EQ(null->playCount(), static_cast<long long>(plays));
    for (size_t k = 0; k < NullAudioBackend::kHistoryKept; ++k) {
        const size_t i = plays - NullAudioBackend::kHistoryKept + k;
        ASSERT_EQ(null->history()[k].clip, clipOf(i)->name()) << "play " << i;
    }
    EXPECT_LT(null->Sounding().size(), 100u);
}

TEST_F(AudioTest, PlayRestartsTheClipAndPauseHoldsItsPlace) {
    source->SetClip(music.get());
    source->SetLoop(false);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(20);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    StepSeconds(60);  // paused time does not count
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(11);
    EXPECT_FALSE(source->isPlaying());  // 20 + 11 > 30

    source->Play();
    source->Play();  // a restart, not a second voice
    EXPECT_EQ(null->Sounding().size(), 1u);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(true);
    source->Play();
    StepSeconds(45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), music.get());
}

TEST_F(AudioTest, MuteAndVolumeReachEverySoundOfTheSource) {
    source->SetClip(music.get());
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(shot.get(), 0.5f);
    source->SetMute(true);
    for (const auto* v : null->Sounding())
        EXPECT_EQ(v->volume, 0.0f);
    EXPECT_TRUE(source->isPlaying());  // muted, still running
    source->SetMute(false);
    source->SetVolume(0.5f);
    std::vector<float> volumes;
    for (const auto* v : null->Sounding())
        volumes.push_back(v->volume);
    std::sort(volumes.begin(), volumes.end());
    EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.5f}));
    source->SetVolume(3);
    EXPECT_EQ(source->volume(), 1.0f);

    // Deactivating the object silences it.
    source->gameObject().SetActive(false);
    EXPECT_TRUE(null->Sounding().empty());
    source->Play();  // an inactive source plays nothing
    EXPECT_TRUE(null->Sounding().empty());
}

TEST_F(AudioTest, ClipsLoadByResourcePath) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("lastline_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sounds");
    fs::create_directories(dir / "Music");
    std::ofstream(dir / "Sounds" / "click.wav", std::ios::binary) << Wav(0.1f);
    std::ofstream(dir / "Music" / "menu.ogg", std::ios::binary) << Ogg(22050, uint64_t{22050} * 4);
    std::string oldAssets = Paths::AssetDir();
    Paths::SetAssetDir(dir.string());

    AudioClip* click = Resources::Load<AudioClip>("Sounds/click");
    AudioClip* menu = Resources::Load<AudioClip>("Music/menu");
    ASSERT_NE(click, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(click->kind(), AudioClip::Kind::Effect);
    EXPECT_EQ(menu->kind(), AudioClip::Kind::Stream);
    // Found, not read: a clip's file is read on first use, so start-up does not read every sound.
    EXPECT_FALSE(click->fileRead());
    EXPECT_FALSE(menu->fileRead());
    EXPECT_NEAR(menu->length(), 4.0f, 1e-3f);
    EXPECT_FALSE(menu->fileRead()) << "the length alone keeps no bytes";
    EXPECT_FALSE(menu->bytes().empty());
    EXPECT_TRUE(menu->fileRead());
    // The bytes read are the file as it is when first played.
    std::ofstream(dir / "Sounds" / "click.wav", std::ios::binary | std::ios::trunc) << Wav(0.3f);
    source->PlayOneShot(click);
    ASSERT_EQ(null->Sounding().size(), 1u);
    EXPECT_NEAR(null->Sounding()[0]->length, 0.3f, 1e-4f);
    EXPECT_EQ(click->bytes(), Wav(0.3f));
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/missing"), nullptr);

    Paths::SetAssetDir(oldAssets);
    Resources::UnloadAll();
    fs::remove_all(dir);
}

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentlyAfterOneLogLine) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    LogCapture log;
    EXPECT_FALSE(Audio::Init());
    ASSERT_NE(Audio::null(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains({"[Audio]", "no sound device"}));
    source->PlayOneShot(shot.get());
    EXPECT_EQ(Audio::null()->Sounding().size(), 1u);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

TEST_F(AudioTest, WhatPlaysBeforeTheDeviceOpensCarriesOnThere) {
    // The app opens the device after the first frame; the menu's music has started on the null backend.
    auto music = AudioClip::FromBytes("Music/menu", Wav(1.0f), AudioClip::Kind::Effect);
    source->SetClip(music.get());
    source->SetLoop(true);
    source->Play();
    auto* paused = world->CreateObject("paused")->AddComponent<AudioSource>();
    paused->SetClip(shot.get());
    paused->Play();
    paused->Pause();
    auto* finished = world->CreateObject("finished")->AddComponent<AudioSource>();
    finished->SetClip(shot.get());
    finished->Play();
    StepSeconds(0.6f);  // longer than the shot: over
    paused->PlayOneShot(shot.get());
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!Audio::Init()) GTEST_SKIP() << "SDL2_mixer cannot open the dummy audio driver here";
    EXPECT_STREQ(Audio::backend().name(), "SDL2_mixer");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(paused->isPaused());
    EXPECT_FALSE(paused->isPlaying());
    EXPECT_FALSE(finished->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    music.reset();
    Audio::UseNullBackend();
}

TEST_F(AudioTest, TheMixerBackendPlaysPausesAndStops) {
    // SDL's dummy driver is a device that discards what it is given: the real mixer path, without sound.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!Audio::Init()) GTEST_SKIP() << "SDL2_mixer cannot open the dummy audio driver here";
    EXPECT_STREQ(Audio::backend().name(), "SDL2_mixer");
    auto looped = AudioClip::FromBytes("Sounds/loop", Wav(1.0f), AudioClip::Kind::Effect);
    source->SetClip(looped.get());
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_TRUE(source->isPaused());
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(shot.get());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // A file the decoder cannot read plays nothing and says so.
    LogCapture log;
    auto broken = AudioClip::FromBytes("Music/broken", Ogg(44100, 1000), AudioClip::Kind::Stream);
    source->SetClip(broken.get());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains({"Music/broken", "cannot decode"}));
    looped.reset();  // a clip released while the mixer holds its decoded form
    Audio::UseNullBackend();
}

}  // namespace
