#include "engine/audio/Audio.hpp"

#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/MixerAudioBackend.hpp"
#include "engine/platform/Log.hpp"

namespace engine {

namespace {
// Never destroyed at exit: clips in the resource cache may still ask it to release them then.
std::unique_ptr<AudioBackend>& Current() {
    static auto* backend = new std::unique_ptr<AudioBackend>(std::make_unique<NullAudioBackend>());
    return *backend;
}
}  // namespace

bool Audio::Init() {
    if (dynamic_cast<MixerAudioBackend*>(Current().get())) return true;
    const char* error = "unknown error";
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(&error);
    if (!mixer) {
        // The null backend stays, with whatever already sounds on it.
        Log("Audio").warn("no sound device ({}); the game runs silently", error ? error : "unknown error");
        return false;
    }
    // The device may open after the first frame: what started on the null backend carries on here.
    AudioSource::MoveVoices(*Current(), *mixer);
    Current() = std::move(mixer);
    Log("Audio").info("sound through SDL2_mixer");
    return true;
}

void Audio::UseNullBackend() {
    Current() = std::make_unique<NullAudioBackend>();
}

AudioBackend& Audio::backend() {
    return *Current();
}

NullAudioBackend* Audio::null() {
    return dynamic_cast<NullAudioBackend*>(Current().get());
}

}  // namespace engine
