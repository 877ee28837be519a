// The length of a sound file from its header, without decoding it: the effects and tracks the game ships are
// RIFF/WAVE and Ogg Vorbis. Bytes come from the asset folder, so every offset read is checked against the size.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.hpp"

namespace engine {

namespace {

uint32_t Le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
}

float WavLength(std::string_view b) {
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::string_view id = b.substr(pos, 4);
        uint32_t size = Le32(b.data() + pos + 4);
        if (id == "fmt " && pos + 8 + 16 <= b.size()) byteRate = Le32(b.data() + pos + 8 + 8);
        if (id == "data") {
            uint32_t available = static_cast<uint32_t>(std::min<size_t>(size, b.size() - pos - 8));
            return byteRate ? static_cast<float>(available) / static_cast<float>(byteRate) : 0.0f;
        }
        // In 64 bits: 8 + a size near 4 GiB wraps to a small step in 32, and a step of 0 never ends.
        pos += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    return 0;
}

float OggLength(std::string_view b) {
    // The identification header (first page) holds the sample rate; the last page's granule position is the
    // number of samples per channel in the stream.
    size_t id = b.find("\x01vorbis");
    if (id == std::string_view::npos || id + 16 > b.size()) return 0;
    uint32_t rate = Le32(b.data() + id + 12);
    size_t last = b.rfind("OggS");
    if (!rate || last == std::string_view::npos || last + 14 > b.size()) return 0;
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i)
        granule = (granule << 8) | static_cast<unsigned char>(b[last + 6 + i]);
    if (granule == ~uint64_t{0}) return 0;
    return static_cast<float>(static_cast<double>(granule) / rate);
}

}  // namespace

float AudioLengthOf(std::string_view b) {
    if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE") return WavLength(b);
    if (b.size() >= 4 && b.substr(0, 4) == "OggS") return OggLength(b);
    return 0;
}

}  // namespace engine
