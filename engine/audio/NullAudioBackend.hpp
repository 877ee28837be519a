// Plays nothing but keeps time as if it did: a voice sounds for its clip's length of unscaled (real, or
// in headless runs simulated) time, or until stopped when it loops or its length is unknown. Tests read
// what was played, at which volume, and what is sounding now. The history keeps the most recent plays only
// (kHistoryKept): a headless run of hundreds of levels plays sounds by the hundred thousand. Once the voices have
// reached their most at once, a play allocates nothing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        const AudioClip* clip = nullptr;
        std::string_view clipName;  // the clip's own name (a clip's voices go before the clip does)
        float volume = 1;
        bool loop = false;
        float length = 0;
        double started = 0;
        double pausedAt = -1;  // < 0: not paused
        double pausedTotal = 0;
    };
    // One play as the history holds it. `clip` views the history's own copy of the name, which stays until
    // the ring reuses its slot (kHistoryKept plays later): copy it to keep it longer.
    struct Played {
        std::string_view clip;
        float volume = 1;
        bool loop = false;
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

    // A clip name up to this long is kept in its slot's own room; a longer one in a string of the slot's, which
    // then keeps its capacity. Every name the game plays ("Sounds/sfx_boss_shot_bullet") fits the room.
    static constexpr size_t kNameRoom = 48;

    // The last kHistoryKept plays, oldest first, in a ring made whole on the first play: reusing a slot copies
    // the name into its room, so a play allocates nothing whatever the names before it were.
    class History {
    public:
        size_t size() const { return _count; }
        bool empty() const { return _count == 0; }
        const Played& operator[](size_t i) const { return _slots[(_first + i) % _slots.size()].played; }
        const Played& back() const { return (*this)[_count - 1]; }
        struct Iterator {
            const History* history;
            size_t index;
            const Played& operator*() const { return (*history)[index]; }
            Iterator& operator++() {
                ++index;
                return *this;
            }
            bool operator!=(const Iterator& o) const { return index != o.index; }
        };
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, _count}; }
        void Push(std::string_view clip, float volume, bool loop);
        void Clear() { _first = _count = 0; }

    private:
        struct Slot {
            Played played;
            std::array<char, kNameRoom> room{};
            std::string longName;
        };
        std::vector<Slot> _slots;  // kHistoryKept of them once the first play is made; they never move
        size_t _first = 0, _count = 0;
    };
    const History& history() const { return _history; }
    // Every Play call so far, also those the history has forgotten.
    long long playCount() const { return _plays; }
    // Voices sounding now.
    std::vector<const Voice*> Sounding() const;
    const Voice* Find(int voice) const;
    void ClearHistory() { _history.Clear(); }

private:
    bool Finished(const Voice& v) const;
    Voice* Get(int voice);
    const Voice* Get(int voice) const;
    std::vector<std::pair<int, Voice>> _voices;  // by id, rising (ids only grow)
    History _history;
    long long _plays = 0;
    int _next = 1;
};

}  // namespace engine
