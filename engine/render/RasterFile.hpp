// The on-disk form of a rasterized sprite in "<data>/raster-cache/": a header, the key the picture was made
// for, then RGBA rows. Kept apart from the cache so the format can be checked (and fuzzed) without SDL.
//
//   "LLRC"  u32 width  u32 height  u32 key length  u64 digest of the pixel bytes  key bytes  pixels (w*h*4)
//
// The key is stored whole, so a hash collision in the file name or a stale file reads as a miss, never as the
// wrong picture; the digest catches bytes flipped on the disk, which would otherwise be drawn as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::RasterFile {

inline constexpr int kMaxSide = 16384;

// A fast 64-bit digest (not for security: it only needs to notice damage).
std::uint64_t Digest(const void* bytes, size_t length);

// The file for a `width` x `height` picture whose rows start `pitch` bytes apart.
std::string Encode(std::string_view key, int width, int height, const void* pixels, int pitch);

struct Picture {
    int width = 0, height = 0;
    const char* pixels = nullptr;  // into the bytes given to Decode, rows packed (pitch = width * 4)
};
enum class Problem { None, NotARaster, OtherKey, Damaged };
// The picture in `bytes` if it is a well-formed file for `key` whose pixels match their digest.
std::optional<Picture> Decode(std::string_view bytes, std::string_view key, Problem* problem = nullptr);

}  // namespace engine::RasterFile
