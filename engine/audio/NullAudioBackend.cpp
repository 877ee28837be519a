#include "engine/audio/NullAudioBackend.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Time.hpp"

namespace engine {

int NullAudioBackend::Play(AudioClip& clip, float volume, bool loop) {
    // Forget voices that have ended so the map stays small in long runs.
    for (auto it = _voices.begin(); it != _voices.end();)
        it = Finished(it->second) ? _voices.erase(it) : ++it;
    int id = _next++;
    Voice v;
    v.clip = &clip;
    v.clipName = clip.name();
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    v.length = clip.length();
    v.started = Time::unscaledTime();
    _voices[id] = v;
    _history.push_back({clip.name(), v.volume, loop});
    if (_history.size() > kHistoryKept) _history.pop_front();
    ++_plays;
    return id;
}

bool NullAudioBackend::Finished(const Voice& v) const {
    if (v.loop || v.length <= 0) return false;
    double now = v.pausedAt >= 0 ? v.pausedAt : Time::unscaledTime();
    return now - v.started - v.pausedTotal >= v.length;
}

void NullAudioBackend::Stop(int voice) {
    _voices.erase(voice);
}

void NullAudioBackend::Pause(int voice) {
    auto it = _voices.find(voice);
    if (it != _voices.end() && it->second.pausedAt < 0) it->second.pausedAt = Time::unscaledTime();
}

void NullAudioBackend::Resume(int voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.pausedAt < 0) return;
    it->second.pausedTotal += Time::unscaledTime() - it->second.pausedAt;
    it->second.pausedAt = -1;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullAudioBackend::IsPlaying(int voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && it->second.pausedAt < 0 && !Finished(it->second);
}

bool NullAudioBackend::IsPaused(int voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && it->second.pausedAt >= 0;
}

void NullAudioBackend::ReleaseClip(AudioClip& clip) {
    for (auto it = _voices.begin(); it != _voices.end();)
        it = it->second.clip == &clip ? _voices.erase(it) : ++it;
}

std::vector<const NullAudioBackend::Voice*> NullAudioBackend::Sounding() const {
    std::vector<const Voice*> out;
    for (const auto& [id, v] : _voices)
        if (v.pausedAt < 0 && !Finished(v)) out.push_back(&v);
    return out;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(int voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

}  // namespace engine
