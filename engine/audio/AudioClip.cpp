#include "engine/audio/AudioClip.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/platform/Files.hpp"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::LoadResource(std::string_view resourcePath) {
    std::string path(resourcePath);
    for (const char* ext : {".wav", ".ogg", ""}) {
        std::optional<std::string> head = ReadAsset(path + ext, 4);
        if (!head) continue;
        bool isOgg = head->size() >= 4 && head->compare(0, 4, "OggS") == 0;
        // Effects are decoded whole so that many can overlap; an Ogg file is a music track, streamed.
        std::unique_ptr<AudioClip> clip(new AudioClip());
        clip->_name = std::move(path);
        clip->_file = clip->_name + ext;
        clip->_kind = isOgg ? Kind::Stream : Kind::Effect;
        return clip;
    }
    return nullptr;
}

void AudioClip::ReadFile() const {
    std::string file = std::move(_file);
    _file.clear();
    // A file that went away since the clip was found reads as empty bytes: the clip stays silent.
    if (std::optional<std::string> bytes = ReadAsset(file)) _bytes = std::move(*bytes);
    _length = AudioLengthOf(_bytes);
    _lengthKnown = true;
}

void AudioClip::MeasureLength() const {
    if (_file.empty()) {
        _length = AudioLengthOf(_bytes);
    } else {
        const std::optional<std::string> bytes = ReadAsset(_file);
        _length = bytes ? AudioLengthOf(*bytes) : 0;
    }
    _lengthKnown = true;
}

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string bytes, Kind kind) {
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_bytes = std::move(bytes);
    clip->_kind = kind;
    clip->_length = AudioLengthOf(clip->_bytes);
    clip->_lengthKnown = true;
    return clip;
}

AudioClip::~AudioClip() {
    Audio::backend().ReleaseClip(*this);
}

}  // namespace engine
