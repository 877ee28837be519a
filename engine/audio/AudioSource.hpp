// A sound emitter on a GameObject: one current clip played with Play (restarts it) and any number of
// overlapping one-shots (PlayOneShot). Volume, mute, pause and stop act on every sound of the source, the
// one-shots included. Disabling the component or deactivating its object stops its sounds.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

class AudioClip;

class AudioBackend;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    AudioClip* clip() const { return _clip; }
    void SetClip(AudioClip* clip) { _clip = clip; }
    float volume() const { return _volume; }
    void SetVolume(float volume);
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool playOnAwake = false;

    void Play();                                                  // the current clip, from the start
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);  // overlaps whatever plays
    void Stop();
    void Pause();
    void UnPause();
    // The current clip is sounding (not paused, not finished). One-shots do not count.
    bool isPlaying() const;
    bool isPaused() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The sound device opened after sources started playing on `from` (the null backend that stands in until
    // then): every source's current clip that sounds or is paused there starts again on `to`, in the same
    // state; one-shots in flight are dropped (a late short effect is worse than none).
    static void MoveVoices(AudioBackend& from, AudioBackend& to);

private:
    struct Voice {
        int id;
        float scale;
    };
    float Effective(float scale) const { return _mute ? 0.0f : _volume * scale; }
    void Prune();

    AudioClip* _clip = nullptr;
    float _volume = 1;
    bool _mute = false;
    bool _loop = false;
    bool _paused = false;
    int _main = 0;
    std::vector<Voice> _shots;
};

}  // namespace engine
