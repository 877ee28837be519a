/*
 * Turns float samples into WAV and OGG Vorbis files and reads back enough of both to check them.
 * The WAV writer builds the whole file in memory with the little-endian put helpers, while the OGG
 * writer passes the samples through libvorbis in chunks and writes each page as it fills. Both
 * readers load the file in one go and walk it by the sizes stored in it, WAV by chunk and OGG by
 * page, and answer nullopt when the structure does not add up. The functions share no state; all
 * libvorbis state lives within one write_ogg call.
 */
#include "tools/audio/audio_files.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/audio/dsp.hpp"

namespace lastline::audio {

namespace {

// Low byte first, as RIFF requires, whatever the byte order of the machine. Bits above the lowest
// 16 are dropped.
void put16(std::vector<unsigned char>& b, std::uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
// Low half first: 44100 is 0x0000AC44 and goes out as 44 AC 00 00.
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// The caller must make sure that two bytes can be read at p; get32 needs four.
std::uint32_t get16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
std::uint32_t get32(const unsigned char* p) {
    return get16(p) | (get16(p + 2) << 16);
}

// A file that cannot be opened gives an empty vector, which both readers turn into nullopt.
std::vector<unsigned char> slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool write_wav(const std::string& path, const std::vector<float>& mono) {
    const auto data_bytes = static_cast<std::uint32_t>(mono.size() * 2);
    std::vector<unsigned char> b;
    b.reserve(44 + data_bytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes minus 8, plus the
    // samples.
    put32(b, 36 + data_bytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kSampleRate);
    // Bytes per second: 44100 frames of 2 bytes each. The next two fields are the bytes per frame
    // and the bits per sample.
    put32(b, kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, data_bytes);
    for (float s : mono) {
        // Clamping comes first, because a value beyond full scale would wrap to the opposite sign
        // in 16 bits. 0.5 becomes 16383.5 and rounds to 16384, and -1 becomes -32767.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put16(b, static_cast<std::uint16_t>(v));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

std::optional<WavData> read_wav(const std::string& path) {
    std::vector<unsigned char> b = slurp(path);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WavData w;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::uint32_t size = get32(b.data() + pos + 4);
        const unsigned char* body = b.data() + pos + 8;
        // A chunk that claims more bytes than the file holds means a cut-off file, so it is
        // refused before its body is read.
        if (pos + 8 + size > b.size()) return std::nullopt;
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            if (get16(body) != 1) return std::nullopt;
            w.channels = static_cast<int>(get16(body + 2));
            w.sample_rate = static_cast<int>(get32(body + 4));
            w.bits = static_cast<int>(get16(body + 14));
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            // bits is still 0 until a format chunk has been read, so this also refuses data that
            // comes before its format.
            if (w.bits != 16) return std::nullopt;
            for (std::uint32_t i = 0; i + 1 < size; i += 2) {
                auto v = static_cast<std::int16_t>(get16(body + i));
                // Dividing by 32768 keeps the lowest value at exactly -1. The writer scales by
                // 32767, so a written 1.0 comes back as about 0.99997.
                w.samples.push_back(static_cast<float>(v) / 32768.0f);
            }
            return w;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of 5 bytes
        // advances by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1u);
    }
    return std::nullopt;
}

bool write_ogg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kSampleRate, 0.4f) != 0) {
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "lastline_audio");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4C4C4E45);  // fixed serial: reproducible files
    bool ok = true;
    // After the first short write, ok stays false and further writes are skipped, but encoding
    // runs on to the common cleanup at the end.
    auto write_page = [&](const ogg_page& og) {
        ok = ok && std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), out) ==
                       static_cast<std::size_t>(og.header_len);
        ok = ok && std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), out) ==
                       static_cast<std::size_t>(og.body_len);
    };

    ogg_packet header, header_comm, header_code;
    vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &header_comm);
    ogg_stream_packetin(&os, &header_code);
    ogg_page og;
    // Flushing forces the headers out even though their page is not full, because Vorbis audio has
    // to begin on a fresh page.
    while (ogg_stream_flush(&os, &og) != 0)
        write_page(og);

    // Channels of unequal length are cut to the shorter one, so the copies below stay within both.
    const std::size_t n = std::min(left.size(), right.size());
    std::size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const std::size_t chunk = std::min<std::size_t>(4096, n - pos);
        if (chunk == 0) {
            // Writing zero samples tells libvorbis that the input is over. It then marks the last
            // packet and sets its position to the true length, which probe_ogg reads back.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            std::copy_n(left.begin() + static_cast<std::ptrdiff_t>(pos), chunk, buf[0]);
            std::copy_n(right.begin() + static_cast<std::ptrdiff_t>(pos), chunk, buf[1]);
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            pos += chunk;
        }
        // One chunk may complete no block or several, so each level is drained in turn: blocks,
        // then packets, then full pages.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    write_page(og);
                    if (ogg_page_eos(&og) != 0) eos = true;
                }
            }
        }
        if (chunk == 0) {
            while (ogg_stream_flush(&os, &og) != 0)
                write_page(og);
            eos = true;  // the rest is flushed: the stream is complete
        }
    }
    // Teardown runs from the dependent objects to what they were built on, with vorbis_info last
    // because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose stands first so that it runs even after a failed write. It also flushes buffered
    // bytes, so its own failure has to count.
    ok = (std::fclose(out) == 0) && ok;
    return ok;
}

std::optional<OggInfo> probe_ogg(const std::string& path) {
    std::vector<unsigned char> b = slurp(path);
    OggInfo info;
    bool have_header = false;
    std::size_t pos = 0;
    while (pos + 27 <= b.size()) {
        if (std::memcmp(b.data() + pos, "OggS", 4) != 0) return std::nullopt;
        const unsigned char* p = b.data() + pos;
        long long granule = 0;
        // The position is a 64-bit little-endian number at bytes 6 to 13, so the loop starts with
        // the highest byte.
        for (int i = 7; i >= 0; --i)
            granule = (granule << 8) | p[6 + i];
        const int segments = p[26];
        if (pos + 27 + static_cast<std::size_t>(segments) > b.size()) return std::nullopt;
        // The page body has no length field of its own; its size is the sum of the segment table,
        // one byte per segment.
        std::size_t body = 0;
        for (int i = 0; i < segments; ++i)
            body += p[27 + i];
        const unsigned char* data = p + 27 + segments;
        if (!have_header && body >= 16 && data[0] == 1 && std::memcmp(data + 1, "vorbis", 6) == 0) {
            info.channels = data[11];
            info.sample_rate = static_cast<int>(get32(data + 12));
            have_header = true;
        }
        // Header pages carry 0 and a page on which no packet ends carries -1. Skipping both leaves
        // the position of the last page that finished some audio.
        if (granule > 0) info.samples = granule;
        pos += 27 + static_cast<std::size_t>(segments) + body;
    }
    // The walk has to end exactly at the end of the file: a cut-off last page overshoots it, and
    // stray bytes after the last page leave pos short.
    if (!have_header || pos != b.size()) return std::nullopt;
    return info;
}

}  // namespace lastline::audio
