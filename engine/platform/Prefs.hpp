// The key-value preference store ("Sound", "Music", "Wallet", "firsttime"...): typed string, int and float
// entries held in memory and flushed by Save() as one JSON file, written atomically.
//
// The file is "prefs.json" in the data folder unless Open() names another; the first use opens the default.
// A missing file starts empty; a damaged one (malformed, not an object, not an ordinary file, unreadable, or
// larger than 16 MiB, which is not even read) is moved aside to "<file>.bad", logged, and the store starts
// empty, so a bad file costs the player their settings but never the game. The store remembers which: a key
// the file may have held but that could not be read is not the same as a key that was never set (the save
// file's first-start rule depends on it). Each entry keeps its type: GetInt of a string or float entry returns
// the default, as does GetFloat of an int entry.
#pragma once

#include <string>
#include <string_view>

namespace engine::Prefs {

// Loads `filePath` (replacing whatever the store held) and makes it the file Save() writes.
void Open(const std::string& filePath);
// The file the store reads and writes ("" before the first use).
std::string FilePath();

// What the last open found: no file, a file read, or a damaged file (moved aside).
enum class FileState { Missing, Read, Damaged };
FileState OpenedFileState();
// True when the file may have held `key` but it could not be read: the file was damaged, or the entry had a
// type the store does not keep (true, null, a list). False again once the key is set or deleted, or after
// DeleteAll.
bool KeyWasUnreadable(std::string_view key);
enum class EntryType { None, String, Int, Float };
EntryType TypeOf(std::string_view key);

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
