/*
 * Reads assets through SDL and ordinary files through POSIX calls, and replaces files by way of a
 * temporary one, so that the target name holds either the old contents or the new. Asset names are
 * checked before anything is opened, while ReadFile and WriteFileAtomic take their paths as given.
 * The size limits differ: ReadAsset cuts the data at maxBytes, ReadFile fails with EFBIG. Tests
 * can make a chosen step of the write fail.
 */
#include "engine/platform/Files.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"

namespace engine {

namespace {

std::atomic<FilesTesting::Step> g_failStep{FilesTesting::Step::None};

bool Injected(FilesTesting::Step step) {
    if (g_failStep.load() != step) return false;
    // Callers skip the real system call when this returns true, so errno has to be set here for
    // their error message.
    errno = EIO;
    return true;
}

bool IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find(':') != std::string_view::npos) return false;  // "C:..." and URL-like names
    size_t start = 0;
    // Splits at both kinds of slash and compares whole pieces: "a/../b" is refused, "a..b" passes.
    // At the last piece end is path.size(), so start moves past it and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadAsset(std::string_view relativePath, size_t maxBytes) {
    if (!IsSafeAssetPath(relativePath)) {
        Log("Files").error("{}: refused: an asset path must stay inside the asset folder", relativePath);
        return std::nullopt;
    }
    std::string full = Paths::Join(Paths::AssetDir(), relativePath);
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) {
        Log("Files").debug("{}: not found", full);
        return std::nullopt;
    }
    std::string bytes;
    Sint64 size = SDL_RWsize(rw);
    // A folder opens as a stream whose "size" is nonsense; reserve only what a real asset could need.
    const Sint64 wanted = std::min<Sint64>(size, static_cast<Sint64>(std::min<size_t>(maxBytes, INT64_MAX)));
    // Only a hint, capped at 64 MiB; a negative (unknown) size skips it.
    if (wanted > 0) bytes.reserve(static_cast<size_t>(std::min<Sint64>(wanted, Sint64{64} << 20)));
    // Read to the end rather than trusting the size: some streams do not know it.
    char buffer[16384];
    bool failed = false;
    // A longer asset is returned as its first maxBytes bytes, without an error.
    while (bytes.size() < maxBytes) {
        size_t got = SDL_RWread(rw, buffer, 1, std::min(sizeof buffer, maxBytes - bytes.size()));
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    // SDL_RWread returns 0 both at the end and on an error, so a shortfall against the known size
    // is what reveals a failed read. Size 100 with maxBytes 40 wants 40, and 40 bytes are a
    // success.
    if (wanted > 0 && static_cast<Sint64>(bytes.size()) < wanted) failed = true;
    SDL_RWclose(rw);
    if (failed) {
        Log("Files").error("{}: read stopped after {} of {} bytes", full, bytes.size(), wanted);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadFile(const std::string& path, std::uint64_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Closing and logging may change errno, so the cause is put back for the caller. Too large and
    // "is a folder" are reported through errno alone, as is a failed open.
    auto fail = [&](int error) -> std::optional<std::string> {
        ::close(fd);
        if (error != EFBIG && error != EISDIR) Log("Files").error("{}: read failed: {}", path, std::strerror(error));
        errno = error;
        return std::nullopt;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(errno);
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return fail(EFBIG);
    std::string out;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > maxBytes) return fail(EFBIG);  // it grew while being read
    }
    ::close(fd);
    return out;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    using FilesTesting::Step;
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // The temporary file sits beside the target because rename cannot cross file systems:
    // "saves/a.xml" gives "saves/.a.xml.XXXXXX", whose X's mkstemp fills in.
    std::string tmpl = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

    auto fail = [&](const char* what, int fd, bool removeTemp) {
        // Saved first, since close and unlink may overwrite it.
        int err = errno;
        if (fd >= 0) ::close(fd);
        if (removeTemp) ::unlink(tmpl.c_str());
        Log("Files").error("{}: {} failed: {}", path, what, std::strerror(err));
        return false;
    };

    int fd = Injected(Step::Create) ? -1 : ::mkstemp(tmpl.data());
    if (fd < 0) return fail("creating the temporary file", -1, false);

    size_t done = 0;
    // write may take fewer bytes than offered, so each round continues from `done`.
    while (done < bytes.size()) {
        ssize_t n = Injected(Step::Write) ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("writing", fd, true);
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target
    // name on an incomplete file.
    if (Injected(Step::Sync) || ::fsync(fd) != 0) return fail("syncing", fd, true);
    // mkstemp makes the file owner-only, which suits saves and preferences.
    if (::close(fd) != 0) return fail("closing", -1, true);
    if (Injected(Step::Rename) || std::rename(tmpl.c_str(), path.c_str()) != 0)
        return fail("replacing the file", -1, true);

    // The rename is durable only once the folder entry is on disk too. A failure here leaves a complete file
    // (old or new), so it is reported but not a failed write.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0) Log("Files").warn("{}: syncing the folder failed: {}", path, std::strerror(errno));
        ::close(dirFd);
    }
    return true;
}

void FilesTesting::FailStepForTests(Step step) {
    // Stays in force for later writes until set back to Step::None.
    g_failStep.store(step);
}

}  // namespace engine
