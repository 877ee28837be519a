// A sound loaded by resource path. "Sounds/<name>" is a short effect rendered to "Sounds/<name>.wav" and
// decoded whole; "Music/<track>" is a long track in "Music/<track>.ogg", streamed while it plays (the mixer
// streams one track at a time). Loading a clip only finds its file and reads its first bytes (the kind); the
// file is read whole when the clip is first played, so that start-up does not read every sound and track of the
// game (megabytes) for the one the menu plays. The clip then keeps the bytes; the backend makes its own playable
// form on first play. Asking only the length (all a game without a sound device asks) reads the file and keeps
// just the length: such a game holds no sound's bytes. Clips are owned by the Resources cache and live for the
// process.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
public:
    enum class Kind { Effect, Stream };

    // Resources::Load<AudioClip>("Sounds/ui_click"). Tries "<path>.wav", then "<path>.ogg", then the path as
    // it is. Null when none exists (missing sounds are silent, not fatal).
    static std::unique_ptr<AudioClip> LoadResource(std::string_view resourcePath);
    // A clip made from bytes in memory (tests, generated sounds).
    static std::unique_ptr<AudioClip> FromBytes(std::string name, std::string bytes, Kind kind);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    Kind kind() const { return _kind; }
    // Seconds, read from the file's header (WAV data size, or the last Ogg page's sample position); 0 when the
    // file does not say.
    float length() const {
        if (!_lengthKnown) MeasureLength();
        return _length;
    }
    // The file's bytes (read on the first call); empty when the file could no longer be read.
    const std::string& bytes() const {
        Read();
        return _bytes;
    }
    // Whether the file has been read whole yet (start-up reads only the clips it plays).
    bool fileRead() const { return _file.empty(); }

    // The backend's decoded form (Mix_Chunk or Mix_Music): made by the backend on first play, freed by it
    // when the clip goes away or the backend shuts down.
    void* backendData = nullptr;

private:
    AudioClip() = default;
    void Read() const {
        if (!_file.empty()) ReadFile();
    }
    void ReadFile() const;
    void MeasureLength() const;
    std::string _name;
    // The asset file still to read; empty once read (or for clips made from bytes).
    mutable std::string _file;
    mutable std::string _bytes;
    Kind _kind = Kind::Effect;
    mutable float _length = 0;
    mutable bool _lengthKnown = false;
};

// Length in seconds of a RIFF/WAVE or Ogg Vorbis file held in memory; 0 when it cannot be told.
float AudioLengthOf(std::string_view bytes);

}  // namespace engine
