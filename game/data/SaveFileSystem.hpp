// The file operations the save file needs, behind one seam so that tests can run a file system that
// "loses power" between any two steps, or fails as a full disk or a locked folder does. The real one is plain
// POSIX, which Android has too.
//
// Nothing written is durable until it is synced: Sync makes a file's bytes durable, SyncFolder makes the
// folder's names (files created, renamed or removed) durable. A call that fails leaves the system's reason in
// errno (ENOSPC, EACCES, EISDIR...), as the POSIX calls behind it do, so the caller can say why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveFileSystem {
public:
    virtual ~SaveFileSystem() = default;

    // What is at a path. `Unknown`: the system could not tell (errno says why).
    struct Entry {
        enum class Kind { Missing, File, Directory, Other, Unknown } kind = Kind::Missing;
        std::uint64_t size = 0;  // files only
    };
    virtual Entry Stat(const std::string& path) = 0;
    // A regular file is there.
    bool Exists(const std::string& path) { return Stat(path).kind == Entry::Kind::File; }

    // The whole file; none when it is missing, unreadable or longer than `maxBytes` (errno EFBIG).
    std::optional<std::string> Read(const std::string& path, std::uint64_t maxBytes = UINT64_MAX) {
        return ReadAtMost(path, maxBytes);
    }
    virtual std::optional<std::string> ReadAtMost(const std::string& path, std::uint64_t maxBytes) = 0;
    // Creates or truncates `path` and writes `bytes` (not yet durable).
    virtual bool Write(const std::string& path, std::string_view bytes) = 0;
    virtual bool Sync(const std::string& path) = 0;
    // Replaces `to` by `from` in one step.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool SyncFolder(const std::string& folder) = 0;
    // True when the file is gone afterwards (also when it never existed).
    virtual bool Remove(const std::string& path) = 0;
    // The names (not paths) of the files in `folder`.
    virtual std::vector<std::string> List(const std::string& folder) = 0;

    // The process's real file system.
    static SaveFileSystem& Real();
};
