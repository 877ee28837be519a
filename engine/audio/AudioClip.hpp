// A sound loaded by resource path. "Sounds/<name>" is a short effect rendered to "Sounds/<name>.wav" and
// decoded whole; "Music/<track>" is a long track in "Music/<track>.ogg", streamed while it plays (the mixer
// streams one track at a time). The clip keeps the file's bytes; the backend makes its own playable form on
// first play. Clips are owned by the Resources cache and live for the process.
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
    float length() const { return _length; }
    const std::string& bytes() const { return _bytes; }

    // The backend's decoded form (Mix_Chunk or Mix_Music): made by the backend on first play, freed by it
    // when the clip goes away or the backend shuts down.
    void* backendData = nullptr;

private:
    AudioClip() = default;
    std::string _name;
    std::string _bytes;
    Kind _kind = Kind::Effect;
    float _length = 0;
};

// Length in seconds of a RIFF/WAVE or Ogg Vorbis file held in memory; 0 when it cannot be told.
float AudioLengthOf(std::string_view bytes);

}  // namespace engine
