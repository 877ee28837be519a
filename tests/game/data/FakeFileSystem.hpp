// An in-memory file system that can lose power. Written bytes become durable only when the file is
// synced, and names (creations, renames, removals) only when the folder is synced; PowerLoss() throws away
// everything that was not durable, leaving never-synced files torn (half their bytes).
// FailFrom(n) makes the n-th mutating call (counting from 0) and every later one fail without effect, as
// if the power went at that moment; FailFrom(n, ENOSPC) makes them fail as a full disk does (errno says so).
// PutDirectory puts a folder where a file should be; DenyReading makes a file unreadable (EACCES).
#pragma once

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <set>

#include "game/data/SaveFileSystem.hpp"

class FakeFileSystem final : public SaveFileSystem {
public:
    // Puts a file in place as if it had been there, durable, for a long time.
    void Put(const std::string& path, std::string bytes) {
        auto node = std::make_shared<Inode>();
        node->data = node->synced = std::move(bytes);
        node->everSynced = true;
        _names[path] = node;
        _durableNames[path] = node;
    }

    void PutDirectory(const std::string& path) { _directories.insert(path); }
    void DenyReading(const std::string& path) { _unreadable.insert(path); }

    void FailFrom(int step, int error = EIO) {
        _failFrom = step;
        _failError = error;
    }
    int mutations() const { return _mutations; }

    void PowerLoss() {
        _names = _durableNames;
        for (auto& [path, node] : _names) {
            node->data = node->everSynced ? node->synced : node->data.substr(0, node->data.size() / 2);
        }
        _failFrom = -1;
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        out.reserve(_names.size());
        for (const auto& [p, n] : _names)
            out.push_back(p);
        return out;
    }

    Entry Stat(const std::string& path) override {
        if (_directories.count(path)) return {Entry::Kind::Directory, 0};
        auto it = _names.find(path);
        if (it == _names.end()) return {Entry::Kind::Missing, 0};
        return {Entry::Kind::File, it->second->data.size()};
    }

    std::optional<std::string> ReadAtMost(const std::string& path, std::uint64_t maxBytes) override {
        if (_directories.count(path)) return Failed(EISDIR);
        if (_unreadable.count(path)) return Failed(EACCES);
        auto it = _names.find(path);
        if (it == _names.end()) return Failed(ENOENT);
        if (it->second->data.size() > maxBytes) return Failed(EFBIG);
        return it->second->data;
    }

    bool Write(const std::string& path, std::string_view bytes) override {
        if (!Step()) return false;
        auto& node = _names[path];
        if (!node) node = std::make_shared<Inode>();
        node->data = std::string(bytes);
        return true;
    }

    bool Sync(const std::string& path) override {
        if (!Step()) return false;
        auto it = _names.find(path);
        if (it == _names.end()) return Refuse(ENOENT);
        it->second->synced = it->second->data;
        it->second->everSynced = true;
        return true;
    }

    bool Rename(const std::string& from, const std::string& to) override {
        if (!Step()) return false;
        if (_directories.count(to)) return Refuse(EISDIR);
        if (_directories.erase(from)) {
            _directories.insert(to);
            return true;
        }
        auto it = _names.find(from);
        if (it == _names.end()) return Refuse(ENOENT);
        auto node = it->second;
        _names.erase(it);
        _names[to] = node;
        return true;
    }

    bool SyncFolder(const std::string&) override {
        if (!Step()) return false;
        _durableNames = _names;
        return true;
    }

    bool Remove(const std::string& path) override {
        if (!Step()) return false;
        if (_directories.count(path)) return Refuse(EISDIR);
        _names.erase(path);
        return true;
    }

    std::vector<std::string> List(const std::string& folder) override {
        std::vector<std::string> out;
        const std::string prefix = folder + "/";
        for (const auto& [p, n] : _names) {
            if (p.rfind(prefix, 0) == 0 && p.find('/', prefix.size()) == std::string::npos) {
                out.push_back(p.substr(prefix.size()));
            }
        }
        return out;
    }

private:
    struct Inode {
        std::string data;
        std::string synced;
        bool everSynced = false;
    };
    bool Step() {
        const int n = _mutations++;
        if (_failFrom < 0 || n < _failFrom) return true;
        errno = _failError;
        return false;
    }
    static bool Refuse(int error) {
        errno = error;
        return false;
    }
    static std::nullopt_t Failed(int error) {
        errno = error;
        return std::nullopt;
    }

    std::map<std::string, std::shared_ptr<Inode>> _names;
    std::map<std::string, std::shared_ptr<Inode>> _durableNames;
    std::set<std::string> _directories, _unreadable;
    int _failFrom = -1;
    int _failError = EIO;
    int _mutations = 0;
};
