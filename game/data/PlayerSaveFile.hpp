// The save file on disk: "PlayerData.xml" in the data folder, holding one line of Base64 text of the
// enciphered XML form of the record. This class adds what a phone that dies mid-save or a damaged
// file needs, without changing that format:
//
//   Saving    the new text goes to "PlayerData.xml.tmp", is synced, the current file (when it is known
//             to load) becomes "PlayerData.xml.bak", the temporary file is renamed into place and the
//             folder synced. A power cut at any step leaves the old record or the new one.
//   Loading   a file that cannot be decoded, deciphered or parsed, or whose values are garbled, is never
//             overwritten: it is moved aside as "PlayerData.xml.damaged-<time>" (the five newest are
//             kept) and the backup is tried. Only when that fails too does the game start from the damaged
//             file read leniently (if it parsed) or from a new record.
//   Deleting  the file, its backup and any temporary file go together, so old progress never returns.
//
// Each outcome is one log line under "Data". TheDataManager owns one of these.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/SaveFileSystem.hpp"
#include "game/data/ThePlayerData.hpp"

class PlayerSaveFile {
public:
    enum class LoadOutcome {
        NoFile,                // neither the file nor a backup: start new and write the first save
        Loaded,                // the file loaded
        LoadedBackup,          // the file was missing or damaged; the backup loaded
        DamagedReadLeniently,  // file and backup unusable; the damaged file's readable values are used
        DamagedStartedNew,     // nothing readable: a new record
    };
    struct LoadResult {
        LoadOutcome outcome = LoadOutcome::NoFile;
        std::optional<ThePlayerData> record;  // none only for NoFile
        // Where the damaged files moved aside now are (full paths): the save's first, then the backup's.
        std::vector<std::string> damagedCopies;
    };

    static constexpr const char* kFileName = "PlayerData.xml";
    static constexpr int kDamagedFilesKept = 5;
    // A larger file at the save's path is damage: it is moved aside unread.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{16} << 20;

    // `path` is the save file's full path; the backup, temporary and damaged files sit beside it.
    // `passPhrase` empty = the build's pass phrase.
    explicit PlayerSaveFile(std::string path, SaveFileSystem& fs = SaveFileSystem::Real(), std::string passPhrase = {});

    const std::string& path() const { return _path; }
    std::string backupPath() const { return _path + ".bak"; }
    std::string tempPath() const { return _path + ".tmp"; }

    bool Exists();  // anything at the save's path, or a backup
    LoadResult Load();
    // Writes the record; false (logged) when the file system refused a step, the old save then intact.
    bool Save(const ThePlayerData& data);
    // Writes an already enciphered text (the benchmark separates the cipher from the disk).
    bool SaveText(const std::string& cipherText);
    // Removes the file, its backup and a leftover temporary file.
    void Delete();

    // The text a record is stored as, and the way back (for tools, tests and the fuzzer).
    std::string Encode(const ThePlayerData& data) const;
    struct Decoded {
        enum class Status { Ok, NotBase64OrCipher, NotARecord, GarbledValues } status = Status::Ok;
        ThePlayerData record;  // for GarbledValues: read leniently
    };
    Decoded Decode(std::string_view fileText) const;

    // Where the time in damaged files' names comes from ("20260101-120000"); tests fix it.
    void SetTimestampSource(std::function<std::string()> source) { _timestamp = std::move(source); }

private:
    // One candidate file (the save or its backup) looked at and, when it is a file of sane size, read.
    struct Examined {
        bool present = false;  // something is at the path
        bool good = false;     // it loaded
        Decoded decoded;       // when it was read
        std::string problem;   // what is wrong, with the system's reason where it gave one
    };
    Examined Examine(const std::string& path);
    // For a failed save's message: which earlier save, if any, is still on disk.
    std::string WhatSurvives();
    // Renames a damaged file to a timestamped name beside the save; returns its new full path, or empty when it
    // could not be moved.
    std::string MoveAside(const std::string& path);
    void PruneDamaged();
    std::string Folder() const;

    std::string _path;
    SaveFileSystem& _fs;
    std::string _passPhrase;
    std::function<std::string()> _timestamp;
    // The file at _path is known to load (it loaded, or this object wrote it); only such a file may become
    // the backup.
    bool _fileKnownGood = false;
};
