#include "game/data/PlayerSaveFile.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/platform/Log.hpp"
#include "game/data/PlayerDataXml.hpp"
#include "game/data/TheEncryptionManager.hpp"

namespace {
spdlog::logger& Log() {
    return engine::Log("Data");
}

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

std::string PlayerSaveFile::Folder() const {
    const auto slash = _path.find_last_of('/');
    return slash == std::string::npos ? std::string() : _path.substr(0, slash);
}

std::string PlayerSaveFile::Encode(const ThePlayerData& data) const {
    const std::string xml = PlayerDataXml::Write(data);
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
    return _fs.Exists(_path) || _fs.Exists(backupPath());
}

PlayerSaveFile::LoadResult PlayerSaveFile::Load() {
    using S = Decoded::Status;
    _fileKnownGood = false;
    std::optional<ThePlayerData> lenient;
    auto describe = [](S s) {
        switch (s) {
            case S::NotBase64OrCipher:
                return "cannot be decoded or deciphered";
            case S::NotARecord:
                return "does not hold a player record";
            case S::GarbledValues:
                return "holds garbled values";
            case S::Ok:
                break;
        }
        return "is fine";
    };

    bool fileDamaged = false;
    if (_fs.Exists(_path)) {
        const auto text = _fs.Read(_path);
        Decoded d = text ? Decode(*text) : Decoded{S::NotBase64OrCipher, {}};
        if (d.status == S::Ok) {
            _fileKnownGood = true;
            Log().info("SERIALZER: GET PLAYER DATA DONE!");
            return {LoadOutcome::Loaded, std::move(d.record)};
        }
        fileDamaged = true;
        if (d.status == S::GarbledValues) lenient = std::move(d.record);
        Log().error("{}: the save file {}; kept as {}, trying the backup", kFileName, describe(d.status),
                    MoveAside(_path));
    }

    const std::string backup = backupPath();
    if (_fs.Exists(backup)) {
        const auto text = _fs.Read(backup);
        Decoded d = text ? Decode(*text) : Decoded{S::NotBase64OrCipher, {}};
        if (d.status == S::Ok) {
            Log().warn("{}: {}; loaded the backup", kFileName,
                       fileDamaged ? "the save file was damaged" : "the save file was missing");
            return {LoadOutcome::LoadedBackup, std::move(d.record)};
        }
        if (d.status == S::GarbledValues && !lenient) lenient = std::move(d.record);
        Log().error("{}: the backup {} too; kept as {}", kFileName, describe(d.status), MoveAside(backup));
    } else if (!fileDamaged) {
        Log().info("SERIALZER: NO FILE EXITS");
        return {LoadOutcome::NoFile, std::nullopt};
    }

    if (lenient) {
        Log().error("{}: no good save or backup; starting from the readable values of the damaged save", kFileName);
        return {LoadOutcome::DamagedReadLeniently, std::move(lenient)};
    }
    Log().error("{}: no readable save or backup; starting with a new record", kFileName);
    return {LoadOutcome::DamagedStartedNew, ThePlayerData{}};
}

bool PlayerSaveFile::Save(const ThePlayerData& data) {
    return SaveText(Encode(data));
}

bool PlayerSaveFile::SaveText(const std::string& cipherText) {
    const std::string temp = tempPath();
    const std::string folder = Folder();
    if (!_fs.Write(temp, cipherText) || !_fs.Sync(temp)) {
        Log().error("{}: could not write {}; the previous save is intact", kFileName, BaseName(temp));
        _fs.Remove(temp);
        return false;
    }
    // Only a file known to load may replace the backup: rotating a damaged file in would throw away
    // the one good copy.
    if (_fileKnownGood && _fs.Exists(_path)) {
        if (!_fs.Rename(_path, backupPath())) {
            Log().warn("{}: could not keep the previous save as the backup", kFileName);
        }
    }
    if (!_fs.Rename(temp, _path)) {
        Log().error("{}: could not move the new save into place; the previous save is intact", kFileName);
        _fs.Remove(temp);
        return false;
    }
    if (!_fs.SyncFolder(folder)) {
        Log().warn("{}: could not sync the data folder; the save may not survive a power cut", kFileName);
    }
    _fileKnownGood = true;
    return true;
}

void PlayerSaveFile::Delete() {
    for (const std::string& p : {_path, backupPath(), tempPath()}) {
        if (!_fs.Remove(p)) Log().warn("{}: could not delete {}", kFileName, BaseName(p));
    }
    _fs.SyncFolder(Folder());
    _fileKnownGood = false;
}

std::string PlayerSaveFile::MoveAside(const std::string& path) {
    const std::string stem = BaseName(_path) + ".damaged-" + _timestamp();
    const std::string folder = Folder();
    std::string target = (folder.empty() ? "" : folder + "/") + stem;
    for (int n = 2; _fs.Exists(target); ++n) {
        target = (folder.empty() ? "" : folder + "/") + stem + "-" + std::to_string(n);
    }
    if (!_fs.Rename(path, target)) {
        // It cannot be moved, so it must not be read again as if it were good either: the next save
        // replaces it. Losing it is better than starting from it every time.
        Log().error("{}: could not move {} aside", kFileName, BaseName(path));
        return BaseName(path);
    }
    _fs.SyncFolder(folder);
    PruneDamaged();
    return BaseName(target);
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
    for (size_t i = 0; i + kDamagedFilesKept < damaged.size(); ++i) {
        _fs.Remove((folder.empty() ? "" : folder + "/") + damaged[i]);
    }
}
