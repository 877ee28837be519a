/*
 * Tracks the voices a source has started and turns calls on the source into backend calls on their
 * ids, with _main for the current clip and _shots for the overlapping sounds. An id means
 * something only to the backend that issued it, so MoveVoices walks the list of living sources to
 * replace the ids, and needs both backends alive while it runs.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"

namespace engine {

namespace {
// The constructor adds and the destructor removes, so MoveVoices never follows a pointer to a
// destroyed source.
std::vector<AudioSource*>& LiveSources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
}  // namespace

AudioSource::AudioSource() {
    LiveSources().push_back(this);
}

AudioSource::~AudioSource() {
    auto& live = LiveSources();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void AudioSource::MoveVoices(AudioBackend& from, AudioBackend& to) {
    for (AudioSource* s : LiveSources()) {
        // Both states are read before the voice is stopped, since a stopped voice is neither
        // playing nor paused.
        const bool playing = s->_main && from.IsPlaying(s->_main);
        const bool paused = s->_main && from.IsPaused(s->_main);
        if (s->_main) from.Stop(s->_main);
        for (const Voice& v : s->_shots)
            from.Stop(v.id);
        s->_main = 0;
        s->_shots.clear();
        if ((playing || paused) && s->_clip) {
            s->_main = to.Play(*s->_clip, s->Effective(1), s->_loop);
            if (paused && s->_main) to.Pause(s->_main);
        }
    }
}

void AudioSource::Awake() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend& b = Audio::backend();
    if (_main) b.SetVolume(_main, Effective(1));
    // Each shot keeps its own scale: at volume 0.5, one started with scale 0.5 is sent as 0.25.
    for (const Voice& v : _shots)
        b.SetVolume(v.id, Effective(v.scale));
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    // _volume survives muting, so sending it again restores the old level on unmute.
    SetVolume(_volume);
}

void AudioSource::Prune() {
    AudioBackend& b = Audio::backend();
    // A paused shot does not count as playing, so both tests are needed to keep it for UnPause.
    _shots.erase(std::remove_if(_shots.begin(), _shots.end(),
                                [&](const Voice& v) { return !b.IsPlaying(v.id) && !b.IsPaused(v.id); }),
                 _shots.end());
}

void AudioSource::Play() {
    AudioBackend& b = Audio::backend();
    if (_main) b.Stop(_main);
    // Cleared before UnPause, which then resumes only the one-shots.
    _main = 0;
    if (_paused) UnPause();  // Play resumes the source as a whole, then restarts the clip
    if (!_clip || !isActiveAndEnabled()) return;
    _main = b.Play(*_clip, Effective(1), _loop);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    Prune();
    if (int id = Audio::backend().Play(*clip, Effective(volumeScale), false)) _shots.push_back({id, volumeScale});
}

void AudioSource::Stop() {
    AudioBackend& b = Audio::backend();
    if (_main) b.Stop(_main);
    _main = 0;
    for (const Voice& v : _shots)
        b.Stop(v.id);
    _shots.clear();
    _paused = false;
}

void AudioSource::Pause() {
    AudioBackend& b = Audio::backend();
    if (_main) b.Pause(_main);
    for (const Voice& v : _shots)
        b.Pause(v.id);
    _paused = true;
}

void AudioSource::UnPause() {
    AudioBackend& b = Audio::backend();
    if (_main) b.Resume(_main);
    for (const Voice& v : _shots)
        b.Resume(v.id);
    _paused = false;
}

bool AudioSource::isPlaying() const {
    return _main && Audio::backend().IsPlaying(_main);
}
bool AudioSource::isPaused() const {
    return _main && Audio::backend().IsPaused(_main);
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
