// Writing the rendered clips: 16-bit mono WAV for effects, OGG Vorbis for music. The WAV reader
// and the OGG length probe exist for the tests, which check what the build actually produced.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lastline::audio {

struct WavData {
    int channels = 0;
    int sample_rate = 0;
    int bits = 0;
    std::vector<float> samples;  // interleaved, -1 .. 1
};

// Returns false when the file cannot be written.
bool write_wav(const std::string& path, const std::vector<float>& mono);
std::optional<WavData> read_wav(const std::string& path);

// Encodes interleaved stereo with libvorbis at a fixed stream serial, so equal input gives equal bytes.
bool write_ogg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right);

struct OggInfo {
    int channels = 0;
    int sample_rate = 0;
    long long samples = 0;  // the last page's granule position
};
std::optional<OggInfo> probe_ogg(const std::string& path);

}  // namespace lastline::audio
