// Sound through SDL2_mixer: effects on 32 mixing channels (so many can overlap), music tracks streamed on
// the mixer's one music stream (a new track replaces the one playing). Made by Audio::Init.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the device; null when there is none (the caller logs and falls back).
    static std::unique_ptr<MixerAudioBackend> Open(const char** error);
    ~MixerAudioBackend() override;

    const char* name() const override { return "SDL2_mixer"; }
    int Play(AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;
    void ReleaseClip(AudioClip& clip) override;

    static constexpr int kChannels = 32;

private:
    MixerAudioBackend() = default;
    bool Decode(AudioClip& clip);
    int ChannelOf(int voice) const;  // -1 when the voice is not on a channel any more
    bool IsMusic(int voice) const { return voice != 0 && voice == _musicVoice; }

    // A voice is (generation << 8) | (channel + 1); the generation of a channel rises with every sound
    // started on it, so an old id never controls the sound that took its channel.
    std::array<int, kChannels> _generation{};
    std::array<const AudioClip*, kChannels> _clipOn{};
    int _musicVoice = 0;
    const AudioClip* _musicClip = nullptr;
    int _nextMusic = 1;
    std::vector<AudioClip*> _decoded;
};

}  // namespace engine
