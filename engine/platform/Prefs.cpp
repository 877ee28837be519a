#include "engine/platform/Prefs.hpp"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include "engine/platform/Files.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"

namespace engine::Prefs {

namespace {

// Prefs are touched from the main thread, but the lock costs nothing and keeps a background caller safe.
std::recursive_mutex g_mutex;
std::optional<std::string> g_path;
nlohmann::json g_values = nlohmann::json::object();
FileState g_fileState = FileState::Missing;
// Keys the file may have held but that could not be read (all of them when the file was damaged), until the
// game sets or deletes them.
bool g_allUnreadable = false;
std::set<std::string, std::less<>> g_unreadable;
std::set<std::string, std::less<>> g_resolved;

spdlog::logger& PLog() {
    return Log("Prefs");
}

void MoveAside(const std::string& path, std::string_view problem) {
    std::string bad = path + ".bad";
    if (std::rename(path.c_str(), bad.c_str()) == 0)
        PLog().error("{}: {}; moved aside to {}, starting with empty preferences", path, problem, bad);
    else
        PLog().error("{}: {}; could not move it aside ({}), starting with empty preferences", path, problem,
                     std::strerror(errno));
}

void Damaged(const std::string& path, std::string_view problem, bool moveAside = true) {
    g_fileState = FileState::Damaged;
    g_allUnreadable = true;
    if (moveAside)
        MoveAside(path, problem);
    else
        PLog().error("{}: {}; starting with empty preferences", path, problem);
}

void Load(const std::string& path) {
    g_values = nlohmann::json::object();
    g_fileState = FileState::Missing;
    g_allUnreadable = false;
    g_unreadable.clear();
    g_resolved.clear();
    // Only a file that is not there means "no preferences yet": the game treats that as a first start. A
    // file that is there but cannot be read is damage, whatever the reason.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            PLog().debug("{}: no preference file yet", path);
            return;
        }
        Damaged(path, std::string("cannot be looked at: ") + std::strerror(errno), false);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        Damaged(path, "not an ordinary file");
        return;
    }
    // A few hundred bytes in practice; a huge file is damage, and reading it would cost its size in memory.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxDataFileBytes) {
        Damaged(path, fmt::format("{} bytes, more than a preference file can be; not read", st.st_size));
        return;
    }
    std::optional<std::string> text = ReadFile(path, kMaxDataFileBytes);
    if (!text) {
        Damaged(path, std::string("cannot be read: ") + std::strerror(errno));
        return;
    }
    // ParseJson logs the exact problem; the move-aside line says what happens next.
    std::optional<nlohmann::json> parsed = ParseJson(*text, path, 8);
    if (!parsed) {
        Damaged(path, "unreadable");
        return;
    }
    if (!parsed->is_object()) {
        Damaged(path, "not an object of entries");
        return;
    }
    g_fileState = FileState::Read;
    for (auto& [key, value] : parsed->items()) {
        if (value.is_string() || value.is_number_integer() || value.is_number_float()) {
            g_values[key] = std::move(value);
        } else {
            PLog().warn("{}: {}: not a string or a number, dropped", path, key);
            g_unreadable.insert(key);
        }
    }
}

// The game decided what the key holds now: whatever the file had no longer matters.
void Resolve(std::string_view key) {
    g_resolved.emplace(key);
}

// Opens the default file on first use; returns the path the store reads and writes.
const std::string& EnsureOpen() {
    if (!g_path) Load(g_path.emplace(Paths::Join(Paths::DataDir(), "prefs.json")));
    return g_path.value();
}

// The entry under `key`, or null when absent.
const nlohmann::json* Find(std::string_view key) {
    EnsureOpen();
    auto it = g_values.find(key);
    return it == g_values.end() ? nullptr : &*it;
}

}  // namespace

void Open(const std::string& filePath) {
    std::lock_guard lock(g_mutex);
    g_path = filePath;
    Load(filePath);
}

std::string FilePath() {
    std::lock_guard lock(g_mutex);
    return g_path.value_or("");
}

FileState OpenedFileState() {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    return g_fileState;
}

bool KeyWasUnreadable(std::string_view key) {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    if (g_resolved.count(key)) return false;
    return g_allUnreadable || g_unreadable.count(key) > 0;
}

EntryType TypeOf(std::string_view key) {
    std::lock_guard lock(g_mutex);
    const nlohmann::json* v = Find(key);
    if (!v) return EntryType::None;
    if (v->is_string()) return EntryType::String;
    return v->is_number_integer() ? EntryType::Int : EntryType::Float;
}

std::string GetString(std::string_view key, std::string_view def) {
    std::lock_guard lock(g_mutex);
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

void SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    Resolve(key);
    g_values[std::string(key)] = std::string(value);
}

int GetInt(std::string_view key, int def) {
    std::lock_guard lock(g_mutex);
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number_integer()) return def;
    // A hand-edited file may hold an integer wider than ours; that is not our int.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        return std::in_range<int>(u) ? static_cast<int>(u) : def;
    }
    auto i = v->get<std::int64_t>();
    return std::in_range<int>(i) ? static_cast<int>(i) : def;
}

void SetInt(std::string_view key, int value) {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    Resolve(key);
    g_values[std::string(key)] = value;
}

float GetFloat(std::string_view key, float def) {
    std::lock_guard lock(g_mutex);
    const nlohmann::json* v = Find(key);
    // A hand-edited file may hold a number no float can (1e39, which would read as infinity): not our float
    // either. FLT_MAX itself is written as 3.4028235e+38, a little above it, and reads back as itself.
    if (!v || !v->is_number_float()) return def;
    const float value = static_cast<float>(v->get<double>());
    return std::isfinite(value) ? value : def;
}

void SetFloat(std::string_view key, float value) {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    if (!std::isfinite(value)) {
        PLog().warn("{}: refused a value that is not a finite number", key);
        return;
    }
    Resolve(key);
    // Stored as the double nearest the float's shortest decimal form, so the file reads "0.1", not
    // "0.10000000149011612", and reading it back gives the same float.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    double shortest = static_cast<double>(value);
    if (ec == std::errc()) std::from_chars(text, end, shortest);
    g_values[std::string(key)] = shortest;
}

bool HasKey(std::string_view key) {
    std::lock_guard lock(g_mutex);
    return Find(key) != nullptr;
}

void DeleteKey(std::string_view key) {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    Resolve(key);
    auto it = g_values.find(key);
    if (it != g_values.end()) g_values.erase(it);
}

void DeleteAll() {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    g_values = nlohmann::json::object();
    g_allUnreadable = false;
    g_unreadable.clear();
}

bool Save() {
    std::lock_guard lock(g_mutex);
    const std::string& path = EnsureOpen();
    // Keys and strings are whatever callers set; replace bad UTF-8 instead of throwing while writing.
    std::string text = g_values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return WriteFileAtomic(path, text);
}

}  // namespace engine::Prefs
