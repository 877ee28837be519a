// Whole-file reads and crash-safe writes. Assets are read through SDL_RWops with a path relative to the asset
// root (on Android SDL reads them from the package); data-folder files are ordinary files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads "<AssetDir()>/<relativePath>" whole; none when it is missing or unreadable. Absolute paths and ".."
// steps are refused (logged): an asset path never leaves the asset root. With `maxBytes`, only the file's first
// bytes are read (a header), up to that many.
std::optional<std::string> ReadAsset(std::string_view relativePath, size_t maxBytes = SIZE_MAX);

// The largest save or preference file the game reads: they are kilobytes, and a larger one is damage.
inline constexpr std::uint64_t kMaxDataFileBytes = std::uint64_t{16} << 20;

// Reads an ordinary file whole (saves, preferences); none when it is missing, unreadable or longer than
// `maxBytes` (errno then says why: ENOENT, EACCES, EISDIR, EFBIG...).
std::optional<std::string> ReadFile(const std::string& path, std::uint64_t maxBytes = UINT64_MAX);

// Replaces `path` with `bytes` so that a crash or a full disk leaves either the old or the new content, never a
// torn file: a temporary file in the same folder is written, flushed and fsynced, renamed over `path`, and the
// folder is fsynced. On any failure the temporary file is removed, one line is logged and false returned.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

namespace FilesTesting {
// The steps of WriteFileAtomic; tests make one of them fail to check that the old file survives.
enum class Step { None, Create, Write, Sync, Rename };
void FailStepForTests(Step step);
}  // namespace FilesTesting

}  // namespace engine
