// Fuzzes the music lists (assets/Music/playlists.json): JSON text → the five lists of track names the music
// manager loads clips from. A list it accepts holds only plain file names, at most 4096 of them.
#include "engine/platform/Json.hpp"
#include "game/services/Playlists.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto lists = Playlists::Parse(fuzz::Text(data, size), "fuzz/playlists.json");
    if (!lists) return 0;
    for (const auto& list : lists->tracks) {
        if (list.size() > engine::kMaxJsonListLength) fuzz::Broken("at most 4096 tracks a list");
        for (const std::string& name : list)
            if (name.empty() || name.find('/') != std::string::npos || name == "..") fuzz::Broken("plain file names");
    }
    return 0;
}
