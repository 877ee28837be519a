// Where the game keeps its per-user data (saves, preferences, log) and where it reads its assets from.
// Both are process-wide settings the app fixes at start-up (--data-dir) and tests point at temporary folders.
#pragma once

#include <string>
#include <string_view>

namespace engine::Paths {

// The per-user data folder, without a trailing separator. Defaults to SDL's preference path for
// "LastLine"/"LastLine" (created if missing); falls back to the working folder if SDL cannot give one.
std::string DataDir();
// Overrides the data folder (created if missing).
void SetDataDir(std::string dir);

// The asset root, without a trailing separator. Defaults to, in order: the LASTLINE_ASSETS environment
// variable, "<exe dir>/assets", "<exe dir>/../share/lastline" (the first that exists), else "" — relative
// paths, which is how SDL reads from the package on Android.
std::string AssetDir();
void SetAssetDir(std::string dir);

// "<dir>/<relative>", or just <relative> when dir is empty.
std::string Join(const std::string& dir, std::string_view relative);

}  // namespace engine::Paths
