// Fuzzes the preference file (prefs.json in the data folder) through the store's real path: the bytes are put in
// a file, opened, saved and opened again. Whatever the file held, opening must not crash; what the store kept
// must survive its own save unchanged, and after that save nothing may read as unreadable.
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Prefs.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

// A folder of its own on a memory file system when there is one: every input is written, saved and synced.
const std::string& File() {
    static const std::string file = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path();
        const auto folder = base / ("lastline_fuzz_prefs_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "prefs.json").string();
    }();
    return file;
}

struct Entry {
    engine::Prefs::EntryType type;
    std::string text;
    int number;
    float real;
    bool operator==(const Entry&) const = default;
};

Entry Read(const std::string& key) {
    return {engine::Prefs::TypeOf(key), engine::Prefs::GetString(key, "(none)"), engine::Prefs::GetInt(key, -7),
            engine::Prefs::GetFloat(key, -7.5f)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::filesystem::remove(File() + ".bad");
    std::ofstream(File(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Prefs::Open(File());

    // The keys the file names (when it is JSON at all), and the game's own.
    std::vector<std::string> keys = {"firsttime", "Sound", "Music", "Wallet", "MarketplaceLink"};
    const auto parsed = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (parsed.is_object())
        for (const auto& [key, value] : parsed.items())
            if (keys.size() < 64) keys.push_back(key);
    std::vector<Entry> before;
    before.reserve(keys.size());
    for (const auto& key : keys)
        before.push_back(Read(key));

    if (!engine::Prefs::Save()) return 0;  // a failed write leaves the old file: nothing to compare
    engine::Prefs::Open(File());
    if (engine::Prefs::OpenedFileState() != engine::Prefs::FileState::Read) fuzz::Broken("a saved store reads back");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!(Read(keys[i]) == before[i])) fuzz::Broken("every entry survives a save");
        if (engine::Prefs::KeyWasUnreadable(keys[i])) fuzz::Broken("a saved store has nothing unreadable");
    }
    return 0;
}
