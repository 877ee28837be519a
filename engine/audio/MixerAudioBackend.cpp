/*
 * Plays clips through SDL_mixer, with streamed clips on its single music track and effects on
 * numbered channels. Play decodes a clip on first use, records it in _decoded and returns an id
 * that packs a counter above a low byte telling music from channels. Later calls unpack that id,
 * and one whose channel has since been reused matches nothing. Decoded forms belong to this
 * backend, which frees them in ReleaseClip or in its destructor.
 */
#include "engine/audio/MixerAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/platform/Log.hpp"

namespace engine {

namespace {
int MixVolume(float v) {
    // Rounded to the nearest step of MIX_MAX_VOLUME, which is 128: 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
// Music voices live in their own id range, above every channel voice's low byte.
constexpr int kMusicTag = 0xff;
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const char** error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *error = Mix_GetError();
        // What was started is undone in reverse order, so a failed open leaves no audio subsystem
        // behind.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback halts before the chunks and music it reads are freed, and the device closes only
    // after that.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (AudioClip* clip : _decoded) {
        if (clip->kind() == AudioClip::Kind::Stream)
            Mix_FreeMusic(static_cast<Mix_Music*>(clip->backendData));
        else
            Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->backendData));
        // The clip may outlive this backend; a stale pointer here would make a later Decode take
        // it as already decoded.
        clip->backendData = nullptr;
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::Decode(AudioClip& clip) {
    if (clip.backendData) return true;
    // SDL reads the clip's own buffer without copying it. The final argument 1 of the loaders
    // below hands them rw to close, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
    if (!rw) return false;
    // A streamed track reads the clip's bytes while it plays; the clip keeps them for its whole life.
    if (clip.kind() == AudioClip::Kind::Stream)
        clip.backendData = Mix_LoadMUS_RW(rw, 1);
    else
        clip.backendData = Mix_LoadWAV_RW(rw, 1);
    if (!clip.backendData) {
        Log("Audio").warn("{}: cannot decode: {}", clip.name(), Mix_GetError());
        return false;
    }
    _decoded.push_back(&clip);
    return true;
}

int MixerAudioBackend::Play(AudioClip& clip, float volume, bool loop) {
    if (!Decode(clip)) return 0;
    if (clip.kind() == AudioClip::Kind::Stream) {
        // The loop counts differ: music takes 1 to play once, while a channel takes 0; -1 repeats
        // forever in both.
        if (Mix_PlayMusic(static_cast<Mix_Music*>(clip.backendData), loop ? -1 : 1) != 0) return 0;
        Mix_VolumeMusic(MixVolume(volume));
        _musicClip = &clip;
        _musicVoice = (_nextMusic++ << 8) | kMusicTag;
        return _musicVoice;
    }
    int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(clip.backendData), loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) {
        Log("Audio").debug("{}: every channel is busy, the sound is skipped", clip.name());
        return 0;
    }
    Mix_Volume(ch, MixVolume(volume));
    _clipOn[ch] = &clip;
    // Channel 2 on its fifth sound gives (5 << 8) | 3 = 1283. The added 1 keeps the low byte from
    // being 0, so the id is never 0.
    return (++_generation[ch] << 8) | (ch + 1);
}

// Reverses the packing: 1283 has low byte 3, so channel 2, and generation 5. Once that channel
// starts a sixth sound the generations differ and the result is -1.
int MixerAudioBackend::ChannelOf(int voice) const {
    int low = voice & 0xff;
    if (low == 0 || low == kMusicTag) return -1;
    int ch = low - 1;
    if (ch >= kChannels || _generation[ch] != (voice >> 8)) return -1;
    return ch;
}

void MixerAudioBackend::Stop(int voice) {
    if (IsMusic(voice)) {
        Mix_HaltMusic();
        _musicVoice = 0;
        _musicClip = nullptr;
    } else if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
    }
}

void MixerAudioBackend::Pause(int voice) {
    if (IsMusic(voice))
        Mix_PauseMusic();
    else if (int ch = ChannelOf(voice); ch >= 0)
        Mix_Pause(ch);
}

void MixerAudioBackend::Resume(int voice) {
    if (IsMusic(voice))
        Mix_ResumeMusic();
    else if (int ch = ChannelOf(voice); ch >= 0)
        Mix_Resume(ch);
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    if (IsMusic(voice))
        Mix_VolumeMusic(MixVolume(volume));
    else if (int ch = ChannelOf(voice); ch >= 0)
        Mix_Volume(ch, MixVolume(volume));
}

bool MixerAudioBackend::IsPlaying(int voice) const {
    if (IsMusic(voice)) return Mix_PlayingMusic() && !Mix_PausedMusic();
    int ch = ChannelOf(voice);
    // Mix_Playing also counts a paused channel, so the pause state is tested separately.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

bool MixerAudioBackend::IsPaused(int voice) const {
    if (IsMusic(voice)) return Mix_PlayingMusic() && Mix_PausedMusic();
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && Mix_Paused(ch);
}

void MixerAudioBackend::ReleaseClip(AudioClip& clip) {
    auto it = std::find(_decoded.begin(), _decoded.end(), &clip);
    // A clip that was never decoded here has nothing to free.
    if (it == _decoded.end()) return;
    if (clip.kind() == AudioClip::Kind::Stream) {
        if (_musicClip == &clip) Stop(_musicVoice);
        Mix_FreeMusic(static_cast<Mix_Music*>(clip.backendData));
    } else {
        // One effect can sound on several channels at once, and all must halt before their shared
        // chunk is freed. An entry also stays after its sound ends, so some of these may already
        // be idle.
        for (int ch = 0; ch < kChannels; ++ch)
            if (_clipOn[ch] == &clip) {
                Mix_HaltChannel(ch);
                _clipOn[ch] = nullptr;
            }
        Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.backendData));
    }
    clip.backendData = nullptr;
    _decoded.erase(it);
}

}  // namespace engine
