/*
 * Packs a trimmed RGBA picture and its key into one byte string, and checks such a string before
 * handing the picture back. Encode writes a fixed header, the key and the packed rows, then fills
 * in the digest of those rows. Decode walks the same layout in order: magic, sizes, key, digest.
 * Integers are copied in the machine's own byte order, so writer and reader must share it.
 */
#include "engine/render/RasterFile.hpp"

#include <cstring>

namespace engine::RasterFile {

namespace {

constexpr char kMagic[4] = {'L', 'L', 'R', '3'};
constexpr char kUntrimmedMagic[4] = {'L', 'L', 'R', 'C'};
// 40 bytes: magic at 0, three sizes at 4, digest at 16, four box values at 24. The key starts at
// 40, and Encode and Decode both rely on these offsets.
constexpr size_t kHeader = 4 + 3 * 4 + 8 + 4 * 4;

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;

std::uint64_t Rotl(std::uint64_t v, int s) {
    return (v << s) | (v >> (64 - s));
}
// Copied rather than cast, because pixels follow a key of any length and may start at an unaligned
// address.
std::uint64_t Load64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
std::uint64_t Round(std::uint64_t acc, std::uint64_t word) {
    return Rotl(acc + word * kPrime2, 31) * kPrime1;
}

}  // namespace

std::uint64_t Digest(const void* bytes, size_t length) {
    // Four independent lanes over 32-byte stripes keep the multiplier busy; a warm start digests tens of
    // megabytes of backgrounds, so this must run near memory speed.
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint64_t lane[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    size_t i = 0;
    for (; i + 32 <= length; i += 32)
        for (int k = 0; k < 4; ++k)
            lane[k] = Round(lane[k], Load64(p + i + std::size_t{8} * static_cast<std::size_t>(k)));
    std::uint64_t h = Rotl(lane[0], 1) + Rotl(lane[1], 7) + Rotl(lane[2], 12) + Rotl(lane[3], 18);
    h += static_cast<std::uint64_t>(length);
    // What the stripes leave over goes in by words, then by bytes: 44 bytes make one stripe, one
    // word and four single bytes.
    for (; i + 8 <= length; i += 8)
        h = Rotl(h ^ Round(0, Load64(p + i)), 27) * kPrime1 + kPrime3;
    for (; i < length; ++i)
        h = Rotl(h ^ (p[i] * kPrime3), 11) * kPrime1;
    // Shifts and multiplications spread late input over all the bits of the result.
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

std::string Encode(std::string_view key, int width, int height, const void* pixels, int pitch, int left, int top,
                   int wholeWidth, int wholeHeight) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::string out;
    out.reserve(kHeader + key.size() + row * static_cast<size_t>(height));
    out.append(kMagic, 4);
    const std::uint32_t sizes[3] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                    static_cast<std::uint32_t>(key.size())};
    out.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
    out.append(8, '\0');  // the digest, once the pixels are in
    // A whole size of 0 or less becomes the smallest picture that holds the box: left 3 and width
    // 10 give 13.
    const std::uint32_t at[4] = {static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                                 static_cast<std::uint32_t>(wholeWidth > 0 ? wholeWidth : left + width),
                                 static_cast<std::uint32_t>(wholeHeight > 0 ? wholeHeight : top + height)};
    out.append(reinterpret_cast<const char*>(at), sizeof at);
    out += key;
    const size_t pixelsAt = out.size();
    // Only the first width * 4 bytes of each row are kept, so padding from a larger pitch reaches
    // neither the file nor the digest.
    for (int y = 0; y < height; ++y)
        out.append(static_cast<const char*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch), row);
    const std::uint64_t digest = Digest(out.data() + pixelsAt, out.size() - pixelsAt);
    std::memcpy(out.data() + 16, &digest, 8);
    return out;
}

std::optional<Picture> Decode(std::string_view bytes, std::string_view key, Problem* problem) {
    auto refuse = [problem](Problem p) -> std::optional<Picture> {
        if (problem) *problem = p;
        return std::nullopt;
    };
    if (problem) *problem = Problem::None;
    // Tested before the header length, so even a short file with the old magic counts as stale,
    // not malformed.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kUntrimmedMagic, 4) == 0) return refuse(Problem::OtherKey);
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 4) != 0) return refuse(Problem::NotARaster);
    std::uint32_t sizes[3];
    std::memcpy(sizes, bytes.data() + 4, sizeof sizes);
    std::uint64_t digest;
    std::memcpy(&digest, bytes.data() + 16, 8);
    std::uint32_t at[4];
    std::memcpy(at, bytes.data() + 24, sizeof at);
    const std::uint64_t w = sizes[0], h = sizes[1], keyLength = sizes[2];
    // With both sides in 1..16384, w * h * 4 is at most 2^30 and cannot overflow. Below, w > at[2]
    // is tested before at[2] - w, which would otherwise wrap around.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return refuse(Problem::NotARaster);
    // The box inside the whole picture, and the whole within the cache's limits.
    if (at[2] > kMaxSide || at[3] > kMaxSide || w > at[2] || h > at[3] || at[0] > at[2] - w || at[1] > at[3] - h)
        return refuse(Problem::NotARaster);
    // Every size is checked against what is there before anything is read at an offset made from them.
    if (keyLength > bytes.size() - kHeader || bytes.size() - kHeader - keyLength != w * h * 4)
        return refuse(Problem::NotARaster);
    // The key is compared before the digest, so a file for another key is refused without reading
    // its pixels.
    if (bytes.substr(kHeader, keyLength) != key) return refuse(Problem::OtherKey);
    const char* pixels = bytes.data() + kHeader + keyLength;
    if (Digest(pixels, w * h * 4) != digest) return refuse(Problem::Damaged);
    return Picture{static_cast<int>(w),     static_cast<int>(h),     static_cast<int>(at[0]),
                   static_cast<int>(at[1]), static_cast<int>(at[2]), static_cast<int>(at[3]),
                   pixels};
}

}  // namespace engine::RasterFile
