/*
 * Simulates voices with timestamps alone: nothing counts down, and whether a voice has ended is
 * worked out from the clock when asked. Play hands out an id, lists the voice and records the play
 * in the history ring; the other calls find the voice by that id and do nothing, or answer false
 * or null, when it is not listed. Ended voices stay listed until the next Play sweeps them out,
 * which is why IsPlaying and Sounding also test Finished.
 */
#include "engine/audio/NullAudioBackend.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Time.hpp"

namespace engine {

void NullAudioBackend::History::Push(std::string_view clip, float volume, bool loop) {
    if (_slots.empty()) _slots.resize(kHistoryKept);
    // While the ring fills this is the next unused slot; once full it is _first itself. With
    // _first 5 and _count 4096, (5 + 4096) % 4096 is 5, and _first then moves to 6.
    Slot& slot = _slots[(_first + _count) % _slots.size()];
    if (_count < _slots.size())
        ++_count;
    else
        _first = (_first + 1) % _slots.size();  // full: the oldest slot takes the new play
    if (clip.size() <= slot.room.size()) {
        std::copy(clip.begin(), clip.end(), slot.room.begin());
        slot.played.clip = {slot.room.data(), clip.size()};
    } else {
        slot.longName.assign(clip);
        slot.played.clip = slot.longName;
    }
    slot.played.volume = volume;
    slot.played.loop = loop;
}

NullAudioBackend::Voice* NullAudioBackend::Get(int voice) {
    // The binary search needs ids in rising order: Play appends growing ids, and erasing keeps the
    // order.
    auto it = std::lower_bound(_voices.begin(), _voices.end(), voice,
                               [](const std::pair<int, Voice>& v, int id) { return v.first < id; });
    return it != _voices.end() && it->first == voice ? &it->second : nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Get(int voice) const {
    return const_cast<NullAudioBackend*>(this)->Get(voice);
}

int NullAudioBackend::Play(AudioClip& clip, float volume, bool loop) {
    // Forget voices that have ended so the list stays small in long runs.
    std::erase_if(_voices, [this](const std::pair<int, Voice>& v) { return Finished(v.second); });
    int id = _next++;
    Voice v;
    v.clip = &clip;
    v.clipName = clip.name();
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    v.length = clip.length();
    v.started = Time::unscaledTime();
    _voices.emplace_back(id, v);
    _history.Push(clip.name(), v.volume, loop);
    ++_plays;
    return id;
}

bool NullAudioBackend::Finished(const Voice& v) const {
    if (v.loop || v.length <= 0) return false;
    // A paused voice is measured at the moment it paused, so it cannot end meanwhile. Started at
    // 10 with length 2, paused at 11 and resumed at 15, it ends at 16.
    double now = v.pausedAt >= 0 ? v.pausedAt : Time::unscaledTime();
    return now - v.started - v.pausedTotal >= v.length;
}

void NullAudioBackend::Stop(int voice) {
    std::erase_if(_voices, [voice](const std::pair<int, Voice>& v) { return v.first == voice; });
}

void NullAudioBackend::Pause(int voice) {
    if (Voice* v = Get(voice); v && v->pausedAt < 0) v->pausedAt = Time::unscaledTime();
}

void NullAudioBackend::Resume(int voice) {
    Voice* v = Get(voice);
    if (!v || v->pausedAt < 0) return;
    v->pausedTotal += Time::unscaledTime() - v->pausedAt;
    v->pausedAt = -1;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    if (Voice* v = Get(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Get(voice);
    return v && v->pausedAt < 0 && !Finished(*v);
}

bool NullAudioBackend::IsPaused(int voice) const {
    const Voice* v = Get(voice);
    return v && v->pausedAt >= 0;
}

void NullAudioBackend::ReleaseClip(AudioClip& clip) {
    std::erase_if(_voices, [&clip](const std::pair<int, Voice>& v) { return v.second.clip == &clip; });
}

// The pointers lead into _voices, so a later Play, Stop or ReleaseClip can invalidate them.
std::vector<const NullAudioBackend::Voice*> NullAudioBackend::Sounding() const {
    std::vector<const Voice*> out;
    for (const auto& [id, v] : _voices)
        if (v.pausedAt < 0 && !Finished(v)) out.push_back(&v);
    return out;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(int voice) const {
    return Get(voice);
}

}  // namespace engine
