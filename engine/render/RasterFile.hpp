// The on-disk form of a rasterized sprite in "<data>/raster-cache/": a header, the key the picture was made
// for, then RGBA rows. Kept apart from the cache so the format can be checked (and fuzzed) without SDL.
//
//   "LLR3"  u32 width  u32 height  u32 key length  u64 digest of the pixel bytes  u32 left  u32 top
//   u32 whole width  u32 whole height  key bytes  pixels (width*height*4)
//
// The pixels are the trimmed box of the picture: width x height at (left, top) within the whole picture (which
// the rasterizer may have made a pixel larger than the key asked for). A file of the earlier, untrimmed layout
// ("LLRC") reads as a stale file.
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

// The file for a `width` x `height` box at (left, top) of a whole picture (0: the box's own size), whose rows
// start `pitch` bytes apart.
std::string Encode(std::string_view key, int width, int height, const void* pixels, int pitch, int left = 0,
                   int top = 0, int wholeWidth = 0, int wholeHeight = 0);

struct Picture {
    int width = 0, height = 0;
    int left = 0, top = 0;
    int wholeWidth = 0, wholeHeight = 0;  // the box always lies inside
    const char* pixels = nullptr;  // into the bytes given to Decode, rows packed (pitch = width * 4)
};
enum class Problem { None, NotARaster, OtherKey, Damaged };
// The picture in `bytes` if it is a well-formed file for `key` whose pixels match their digest.
std::optional<Picture> Decode(std::string_view bytes, std::string_view key, Problem* problem = nullptr);

}  // namespace engine::RasterFile
