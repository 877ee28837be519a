/*
 * Stores one player record as enciphered text on disk and recovers it from a backup when the main
 * file is damaged. Saving runs Encode, then SaveText, which writes a temporary file and renames it
 * into place; loading runs Examine, which calls Decode, on the save and then, if needed, on the
 * backup. Load, SaveText and Delete share _fileKnownGood, which decides whether the next save may
 * turn the current file into the backup. It starts out false, so a save with no successful load or
 * save before it replaces the file and leaves the backup alone.
 */
#include "game/data/PlayerSaveFile.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/platform/Log.hpp"
#include "game/data/PlayerDataXml.hpp"
#include "game/data/TheEncryptionManager.hpp"

namespace {
spdlog::logger& Log() {
    return engine::Log("Data");
}

// The zero-padded fields run from year to second, so sorting names by text also sorts them by
// time. The result takes 15 characters, well within the buffer.
std::string WallClockStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

PlayerSaveFile::PlayerSaveFile(std::string path, SaveFileSystem& fs, std::string passPhrase)
    : _path(std::move(path)), _fs(fs), _passPhrase(std::move(passPhrase)), _timestamp(WallClockStamp) {}

// Empty when the path has no slash; callers then join names without a leading slash, and the real
// file system opens the current folder for it.
std::string PlayerSaveFile::Folder() const {
    const auto slash = _path.find_last_of('/');
    return slash == std::string::npos ? std::string() : _path.substr(0, slash);
}

std::string PlayerSaveFile::Encode(const ThePlayerData& data) const {
    const std::string xml = PlayerDataXml::Write(data);
    // An empty pass phrase picks the overload without one. Decode makes the same choice, and the
    // two must stay paired or saved files would no longer decipher.
    return _passPhrase.empty() ? TheEncryptionManager::EncryptData(xml)
                               : TheEncryptionManager::EncryptData(xml, _passPhrase);
}

PlayerSaveFile::Decoded PlayerSaveFile::Decode(std::string_view fileText) const {
    Decoded out;
    const auto xml = _passPhrase.empty() ? TheEncryptionManager::DecryptData(fileText)
                                         : TheEncryptionManager::DecryptData(fileText, _passPhrase);
    if (!xml) {
        out.status = Decoded::Status::NotBase64OrCipher;
        return out;
    }
    PlayerDataXmlReport report;
    out.record = PlayerDataXml::Read(*xml, &report);
    for (const auto& note : report.notes)
        Log().warn("{}: {}", kFileName, note);
    // Checked before the bad values because a text that failed to parse may have counted none.
    // When neither test holds, the status keeps its initial Ok.
    if (!report.parsed) {
        out.status = Decoded::Status::NotARecord;
    } else if (report.badValues > 0) {
        out.status = Decoded::Status::GarbledValues;
        for (const auto& problem : report.problems)
            Log().warn("{}: {}", kFileName, problem);
    }
    return out;
}

bool PlayerSaveFile::Exists() {
    // Anything at the save's path counts: a folder or a file too large to read is damage the load reports
    // and moves aside, not a reason to write over it as if the player were new.
    return _fs.Stat(_path).kind != SaveFileSystem::Entry::Kind::Missing || _fs.Exists(backupPath());
}

PlayerSaveFile::Examined PlayerSaveFile::Examine(const std::string& path) {
    using Kind = SaveFileSystem::Entry::Kind;
    Examined out;
    const SaveFileSystem::Entry entry = _fs.Stat(path);
    switch (entry.kind) {
        case Kind::Missing:
            return out;
        case Kind::Directory:
            out.present = true;
            out.problem = "is a folder, not a file";
            return out;
        case Kind::Other:
            out.present = true;
            out.problem = "is not an ordinary file";
            return out;
        case Kind::Unknown:
            out.present = true;
            // errno still holds the reason left by Stat, so no other file call may come between
            // the two.
            out.problem = std::string("cannot be looked at: ") + std::strerror(errno);
            return out;
        case Kind::File:
            break;
    }
    out.present = true;
    // A save is a few kilobytes. A huge file is damage (or a disk gone wrong), and reading it would cost the
    // memory of the whole file before the decoder refused it.
    if (entry.size > kMaxFileBytes) {
        // The shift turns the limit of 16,777,216 bytes into 16 for the message; a file of exactly
        // that size is still read.
        out.problem =
            fmt::format("is {} bytes, more than a save can be ({} MiB); not read", entry.size, kMaxFileBytes >> 20);
        return out;
    }
    // The limit is passed again because the file may have grown since Stat looked at it.
    const auto text = _fs.Read(path, kMaxFileBytes);
    if (!text) {
        out.problem = std::string("cannot be read: ") + std::strerror(errno);
        return out;
    }
    out.decoded = Decode(*text);
    switch (out.decoded.status) {
        case Decoded::Status::NotBase64OrCipher:
            out.problem = "cannot be decoded or deciphered";
            break;
        case Decoded::Status::NotARecord:
            out.problem = "does not hold a player record";
            break;
        case Decoded::Status::GarbledValues:
            out.problem = "holds garbled values";
            break;
        case Decoded::Status::Ok:
            out.good = true;
            break;
    }
    return out;
}

PlayerSaveFile::LoadResult PlayerSaveFile::Load() {
    using S = Decoded::Status;
    // Cleared first so that only the path where the save itself loads sets it again. After a load
    // from the backup it stays false, and the next save leaves that backup untouched.
    _fileKnownGood = false;
    std::optional<ThePlayerData> lenient;
    std::vector<std::string> kept;
    // The damaged file's new name for the log, and its path kept for the player's message.
    auto moveAside = [&](const std::string& path) {
        std::string target = MoveAside(path);
        if (target.empty()) return BaseName(path) + " (not moved)";
        kept.push_back(target);
        return BaseName(target);
    };

    Examined file = Examine(_path);
    if (file.good) {
        _fileKnownGood = true;
        Log().info("SERIALZER: GET PLAYER DATA DONE!");
        return {LoadOutcome::Loaded, std::move(file.decoded.record), {}};
    }
    if (file.present) {
        if (file.decoded.status == S::GarbledValues) lenient = std::move(file.decoded.record);
        // moveAside runs while the arguments are evaluated, so the rename is part of this
        // statement: removing the log line would leave the damaged file in place.
        Log().error("{}: the save file {}; kept as {}, trying the backup", kFileName, file.problem, moveAside(_path));
    }

    const std::string backup = backupPath();
    Examined bak = Examine(backup);
    if (bak.good) {
        Log().warn("{}: {}; loaded the backup", kFileName,
                   file.present ? "the save file was damaged" : "the save file was missing");
        return {LoadOutcome::LoadedBackup, std::move(bak.decoded.record), std::move(kept)};
    }
    // Only when both paths are empty does the player count as new; a damaged backup without a save
    // goes on to the fallbacks below.
    if (bak.present) {
        if (bak.decoded.status == S::GarbledValues && !lenient) lenient = std::move(bak.decoded.record);
        Log().error("{}: the backup {} too; kept as {}", kFileName, bak.problem, moveAside(backup));
    } else if (!file.present) {
        Log().info("SERIALZER: NO FILE EXITS");
        return {LoadOutcome::NoFile, std::nullopt, {}};
    }

    if (lenient) {
        Log().error("{}: no good save or backup; starting from the readable values of the damaged save", kFileName);
        return {LoadOutcome::DamagedReadLeniently, std::move(lenient), std::move(kept)};
    }
    Log().error("{}: no readable save or backup; starting with a new record", kFileName);
    return {LoadOutcome::DamagedStartedNew, ThePlayerData{}, std::move(kept)};
}

bool PlayerSaveFile::Save(const ThePlayerData& data) {
    return SaveText(Encode(data));
}

std::string PlayerSaveFile::WhatSurvives() {
    if (_fs.Exists(_path)) return "the previous save is intact";
    if (_fs.Exists(backupPath())) return "the last good save is intact as " + BaseName(backupPath());
    return "there is no earlier save, so this progress is not on disk yet";
}

bool PlayerSaveFile::SaveText(const std::string& cipherText) {
    const std::string temp = tempPath();
    const std::string folder = Folder();
    // Sync runs only after a complete write, and the new bytes must be durable before the rename
    // gives them the save's name.
    if (!_fs.Write(temp, cipherText) || !_fs.Sync(temp)) {
        // Copied before Remove, which may change errno.
        const std::string reason = std::strerror(errno);
        _fs.Remove(temp);
        Log().error("{}: could not write {}: {}; {}", kFileName, BaseName(temp), reason, WhatSurvives());
        return false;
    }
    // Only a file known to load may replace the backup: rotating a damaged file in would throw away
    // the one good copy.
    if (_fileKnownGood && _fs.Exists(_path)) {
        // A failed rotation does not stop the save: the older backup stays, and the rename below
        // replaces the current file.
        if (!_fs.Rename(_path, backupPath())) {
            Log().warn("{}: could not keep the previous save as {}: {}", kFileName, BaseName(backupPath()),
                       std::strerror(errno));
        }
    }
    // If this fails after the rotation, the last good save exists only under the backup's name,
    // which WhatSurvives reports. The flag stays true, but the next save finds nothing at the path
    // and skips the rotation.
    if (!_fs.Rename(temp, _path)) {
        const std::string reason = std::strerror(errno);
        _fs.Remove(temp);
        Log().error("{}: could not move the new save into place: {}; {}", kFileName, reason, WhatSurvives());
        return false;
    }
    // A failure here still counts as a successful save: the new file has its final name, and only
    // its durability is uncertain.
    if (!_fs.SyncFolder(folder)) {
        Log().warn("{}: could not sync the data folder: {}; the save may not survive a power cut", kFileName,
                   std::strerror(errno));
    }
    _fileKnownGood = true;
    return true;
}

void PlayerSaveFile::Delete() {
    for (const std::string& p : {_path, backupPath(), tempPath()}) {
        const bool there = _fs.Stat(p).kind != SaveFileSystem::Entry::Kind::Missing;
        if (!_fs.Remove(p))
            Log().warn("{}: could not delete {}: {}", kFileName, BaseName(p), std::strerror(errno));
        else if (there)
            Log().info("{}: deleted {}", kFileName, BaseName(p));
    }
    _fs.SyncFolder(Folder());
    _fileKnownGood = false;
}

std::string PlayerSaveFile::MoveAside(const std::string& path) {
    // The stem comes from the save's name even when the backup is moved, so PruneDamaged finds
    // both kinds by one prefix.
    const std::string stem = BaseName(_path) + ".damaged-" + _timestamp();
    const std::string folder = Folder();
    const std::string base = (folder.empty() ? "" : folder + "/") + stem;
    std::string target = base;
    // A save and backup moved within the same second share a stamp; the first gets the plain name,
    // the next "-2", then "-3".
    for (int n = 2; _fs.Exists(target); ++n) {
        target = base;
        target += "-";
        target += std::to_string(n);
    }
    if (!_fs.Rename(path, target)) {
        // It cannot be moved, so it must not be read again as if it were good either: the next save
        // replaces it. Losing it is better than starting from it every time.
        Log().error("{}: could not move {} aside: {}", kFileName, BaseName(path), std::strerror(errno));
        return {};
    }
    _fs.SyncFolder(folder);
    PruneDamaged();
    return target;
}

void PlayerSaveFile::PruneDamaged() {
    const std::string prefix = BaseName(_path) + ".damaged-";
    std::vector<std::string> damaged;
    for (auto& name : _fs.List(Folder())) {
        if (name.rfind(prefix, 0) == 0) damaged.push_back(name);
    }
    if (static_cast<int>(damaged.size()) <= kDamagedFilesKept) return;
    // The names sort by time: "<stem>-YYYYMMDD-HHMMSS[-n]".
    std::sort(damaged.begin(), damaged.end());
    const std::string folder = Folder();
    // Removes from the oldest end: with seven files and five kept, indexes 0 and 1 go, and index 2
    // stops the loop because 2 + 5 is not below 7.
    for (size_t i = 0; i + kDamagedFilesKept < damaged.size(); ++i) {
        _fs.Remove((folder.empty() ? "" : folder + "/") + damaged[i]);
    }
}
