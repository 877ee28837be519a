// The key-value preference store ("Sound", "Music", "Wallet", "firsttime"...): typed string, int and float
// entries held in memory and flushed by Save() as one JSON file, written atomically.
//
// The file is "prefs.json" in the data folder unless Open() names another; the first use opens the default.
// A missing file starts empty; a damaged one is moved aside to "<file>.bad", logged, and the store starts
// empty, so a bad file costs the player their settings but never the game. Each entry keeps its type: GetInt
// of a string or float entry returns the default, as does GetFloat of an int entry.
#pragma once

#include <string>
#include <string_view>

namespace engine::Prefs {

// Loads `filePath` (replacing whatever the store held) and makes it the file Save() writes.
void Open(const std::string& filePath);
// The file the store reads and writes ("" before the first use).
std::string FilePath();

std::string GetString(std::string_view key, std::string_view def = "");
void SetString(std::string_view key, std::string_view value);
int GetInt(std::string_view key, int def = 0);
void SetInt(std::string_view key, int value);
float GetFloat(std::string_view key, float def = 0);
// A value that is not finite cannot be written to the file; it is refused (logged) and the entry kept.
void SetFloat(std::string_view key, float value);

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

// Writes the store to its file atomically; false (logged) if the write failed, the old file then intact.
bool Save();

}  // namespace engine::Prefs
