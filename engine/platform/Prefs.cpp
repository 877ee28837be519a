#include "engine/platform/Prefs.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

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

void Load(const std::string& path) {
    g_values = nlohmann::json::object();
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        PLog().debug("{}: no preference file yet", path);
        return;
    }
    // ParseJson logs the exact problem; the move-aside line says what happens next.
    std::optional<nlohmann::json> parsed = ParseJson(*text, path, 8);
    if (!parsed) {
        MoveAside(path, "unreadable");
        return;
    }
    if (!parsed->is_object()) {
        MoveAside(path, "not an object of entries");
        return;
    }
    for (auto& [key, value] : parsed->items()) {
        if (value.is_string() || value.is_number_integer() || value.is_number_float())
            g_values[key] = std::move(value);
        else
            PLog().warn("{}: {}: not a string or a number, dropped", path, key);
    }
}

void EnsureOpen() {
    if (!g_path) {
        g_path = Paths::Join(Paths::DataDir(), "prefs.json");
        Load(*g_path);
    }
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

std::string GetString(std::string_view key, std::string_view def) {
    std::lock_guard lock(g_mutex);
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

void SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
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
    g_values[std::string(key)] = value;
}

float GetFloat(std::string_view key, float def) {
    std::lock_guard lock(g_mutex);
    const nlohmann::json* v = Find(key);
    return v && v->is_number_float() ? v->get<float>() : def;
}

void SetFloat(std::string_view key, float value) {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    if (!std::isfinite(value)) {
        PLog().warn("{}: refused a value that is not a finite number", key);
        return;
    }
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
    auto it = g_values.find(key);
    if (it != g_values.end()) g_values.erase(it);
}

void DeleteAll() {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    g_values = nlohmann::json::object();
}

bool Save() {
    std::lock_guard lock(g_mutex);
    EnsureOpen();
    // Keys and strings are whatever callers set; replace bad UTF-8 instead of throwing while writing.
    std::string text = g_values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return WriteFileAtomic(*g_path, text);
}

}  // namespace engine::Prefs
