/*
 * Resolves the data and asset folders lazily and keeps each in an optional behind one mutex. The
 * first getter call works out a default and stores it; a setter replaces the stored value, so
 * strings handed out earlier keep the old folder. The mutex is not recursive, and the defaults are
 * computed while it is held, so those helpers must not call the public getters or setters.
 */
#include "engine/platform/Paths.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/platform/Log.hpp"

namespace engine::Paths {

namespace {

std::mutex g_mutex;
std::optional<std::string> g_dataDir;
std::optional<std::string> g_assetDir;

std::string StripTrailingSeparator(std::string dir) {
    // Stopping at one character keeps the root "/" intact, while "saves//" becomes "saves".
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();
    return dir;
}

void EnsureFolder(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged; callers still keep the path.
    if (ec) Log("Paths").error("{}: cannot create the folder: {}", dir, ec.message());
}

std::string DefaultDataDir() {
    std::string dir;
    if (char* pref = SDL_GetPrefPath("LastLine", "LastLine")) {
        dir = pref;
        SDL_free(pref);
    } else {
        Log("Paths").error("no per-user data folder ({}); using the working folder", SDL_GetError());
        dir = ".";
    }
    return StripTrailingSeparator(dir);
}

std::string DefaultAssetDir() {
    // An empty variable counts as unset; a non-empty one is taken without checking that the folder
    // exists.
    if (const char* env = std::getenv("LASTLINE_ASSETS"); env && *env) return StripTrailingSeparator(env);
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path exeDir(base);
        SDL_free(base);
        std::error_code ec;
        for (const auto& candidate : {exeDir / "assets", exeDir / ".." / "share" / "lastline"}) {
            // The error_code overload makes an inaccessible candidate count as absent instead of
            // throwing.
            if (std::filesystem::is_directory(candidate, ec))
                return StripTrailingSeparator(candidate.lexically_normal().string());
        }
    }
    return "";
}

}  // namespace

std::string DataDir() {
    std::lock_guard lock(g_mutex);
    if (!g_dataDir) {
        g_dataDir = DefaultDataDir();
        EnsureFolder(*g_dataDir);
    }
    return *g_dataDir;
}

void SetDataDir(std::string dir) {
    dir = StripTrailingSeparator(std::move(dir));
    EnsureFolder(dir);
    std::lock_guard lock(g_mutex);
    g_dataDir = std::move(dir);
}

std::string AssetDir() {
    std::lock_guard lock(g_mutex);
    // An empty result is stored too, so the search is not repeated.
    if (!g_assetDir) g_assetDir = DefaultAssetDir();
    return *g_assetDir;
}

void SetAssetDir(std::string dir) {
    std::lock_guard lock(g_mutex);
    g_assetDir = StripTrailingSeparator(std::move(dir));
}

std::string Join(const std::string& dir, std::string_view relative) {
    if (dir.empty()) return std::string(relative);
    std::string out = dir;
    // The root "/" already ends in a separator, so "/" and "a" give "/a".
    if (out.back() != '/') out += '/';
    out.append(relative);
    return out;
}

}  // namespace engine::Paths
