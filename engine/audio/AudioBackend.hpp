// What plays sounds: the SDL2_mixer backend on a machine with a sound device, the null backend everywhere
// else (headless runs, tests, a machine without sound). A voice is one playing sound, named by an id that
// never names a later sound (0 names none). AudioSource is the only caller.
#pragma once

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts the clip; 0 when it cannot be played (no free channel, undecodable file).
    virtual int Play(AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;  // 0..1
    // Sounding now: started, not finished, not stopped, not paused.
    virtual bool IsPlaying(int voice) const = 0;
    virtual bool IsPaused(int voice) const = 0;
    // The clip is being destroyed: stop its voices and free the backend's form of it.
    virtual void ReleaseClip(AudioClip& clip) = 0;
};

}  // namespace engine
