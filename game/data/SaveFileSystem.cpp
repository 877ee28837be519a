#include "game/data/SaveFileSystem.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

class PosixFileSystem final : public SaveFileSystem {
public:
    Entry Stat(const std::string& path) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            return {errno == ENOENT || errno == ENOTDIR ? Entry::Kind::Missing : Entry::Kind::Unknown, 0};
        }
        if (S_ISREG(st.st_mode)) return {Entry::Kind::File, static_cast<std::uint64_t>(st.st_size)};
        return {S_ISDIR(st.st_mode) ? Entry::Kind::Directory : Entry::Kind::Other, 0};
    }

    std::optional<std::string> ReadAtMost(const std::string& path, std::uint64_t maxBytes) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        auto fail = [fd](int error) -> std::optional<std::string> {
            ::close(fd);
            errno = error;
            return std::nullopt;
        };
        // The size is checked before a byte is read, so a huge file costs nothing; the read itself stops at the
        // limit too, in case the file grows meanwhile.
        struct stat st {};
        if (::fstat(fd, &st) != 0) return fail(errno);
        if (S_ISDIR(st.st_mode)) return fail(EISDIR);
        if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return fail(EFBIG);
        std::string out;
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(errno);
            if (n == 0) break;
            out.append(buf, static_cast<size_t>(n));
            if (out.size() > maxBytes) return fail(EFBIG);
        }
        ::close(fd);
        return out;
    }

    bool Write(const std::string& path, std::string_view bytes) override {
        // What stands at the path is the game's own (the save's temporary name). A symbolic link there must not
        // be written through, over whatever it points at, and a named pipe must not hold the save until
        // something reads it (O_NONBLOCK makes its open fail at once): such an entry is removed and the file
        // made afresh. A folder stays, and the write fails with its reason.
        constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        int fd = ::open(path.c_str(), kFlags, 0600);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(fd);
                fd = -1;
                errno = EINVAL;
            }
        }
        if (fd < 0 && (errno == ELOOP || errno == ENXIO || errno == EINVAL) && ::unlink(path.c_str()) == 0)
            fd = ::open(path.c_str(), kFlags | O_EXCL, 0600);
        if (fd < 0) return false;
        const char* p = bytes.data();
        size_t left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const int error = n == 0 ? EIO : errno;
                ::close(fd);
                errno = error;
                return false;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        return ::close(fd) == 0;
    }

    bool Sync(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        errno = error;
        return ok;
    }

    bool Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }

    bool SyncFolder(const std::string& folder) override {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        errno = error;
        return ok;
    }

    bool Remove(const std::string& path) override {
        if (::unlink(path.c_str()) == 0) return true;
        return errno == ENOENT;
    }

    std::vector<std::string> List(const std::string& folder) override {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!dir) return names;
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        return names;
    }
};

}  // namespace

SaveFileSystem& SaveFileSystem::Real() {
    static PosixFileSystem fs;
    return fs;
}
