// An in-memory file system that can lose power. Written bytes become durable only when the file is
// synced, and names (creations, renames, removals) only when the folder is synced; PowerLoss() throws away
// everything that was not durable, leaving never-synced files torn (half their bytes).
// FailFrom(n) makes the n-th mutating call (counting from 0) and every later one fail without effect, as
// if the power went at that moment.
#pragma once

#include <algorithm>
#include <map>
#include <memory>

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

    void FailFrom(int step) { _failFrom = step; }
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
        for (const auto& [p, n] : _names)
            out.push_back(p);
        return out;
    }

    bool Exists(const std::string& path) override { return _names.count(path) > 0; }

    std::optional<std::string> Read(const std::string& path) override {
        auto it = _names.find(path);
        if (it == _names.end()) return std::nullopt;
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
        if (it == _names.end()) return false;
        it->second->synced = it->second->data;
        it->second->everSynced = true;
        return true;
    }

    bool Rename(const std::string& from, const std::string& to) override {
        if (!Step()) return false;
        auto it = _names.find(from);
        if (it == _names.end()) return false;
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
        return _failFrom < 0 || n < _failFrom;
    }

    std::map<std::string, std::shared_ptr<Inode>> _names;
    std::map<std::string, std::shared_ptr<Inode>> _durableNames;
    int _failFrom = -1;
    int _mutations = 0;
};
