// Plays nothing but keeps time as if it did: a voice sounds for its clip's length of unscaled (real, or
// in headless runs simulated) time, or until stopped when it loops or its length is unknown. Tests read
// what was played, at which volume, and what is sounding now. The history keeps the most recent plays only
// (kHistoryKept): a headless run of hundreds of levels plays sounds by the hundred thousand.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        const AudioClip* clip = nullptr;
        std::string clipName;
        float volume = 1;
        bool loop = false;
        float length = 0;
        double started = 0;
        double pausedAt = -1;  // < 0: not paused
        double pausedTotal = 0;
    };
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };

    const char* name() const override { return "null"; }
    int Play(AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;
    void ReleaseClip(AudioClip& clip) override;

    static constexpr size_t kHistoryKept = 4096;

    // The last kHistoryKept Play calls, oldest first.
    const std::deque<Played>& history() const { return _history; }
    // Every Play call so far, also those the history has forgotten.
    long long playCount() const { return _plays; }
    // Voices sounding now.
    std::vector<const Voice*> Sounding() const;
    const Voice* Find(int voice) const;
    void ClearHistory() { _history.clear(); }

private:
    bool Finished(const Voice& v) const;
    std::map<int, Voice> _voices;
    std::deque<Played> _history;
    long long _plays = 0;
    int _next = 1;
};

}  // namespace engine
