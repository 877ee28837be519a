// The process's sound backend. Until Init opens a device, and whenever there is none, sounds go to the null
// backend, which plays nothing but keeps time: headless runs and tests never need a sound card.
#pragma once

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/NullAudioBackend.hpp"

namespace engine {

class Audio {
public:
    // Opens the sound device through SDL2_mixer. Without one the game runs silently, with one log line.
    // Returns whether a device is open. Sources already playing on the null backend move to the device (the
    // app opens it after the first frame is on screen: opening a device can take a tenth of a second).
    static bool Init();
    // Back to the null backend (tests, --headless); closes the device if one was open.
    static void UseNullBackend();
    static void Shutdown() { UseNullBackend(); }

    static AudioBackend& backend();
    // The null backend while it is the active one, else null.
    static NullAudioBackend* null();
};

}  // namespace engine
