/*
 * Checks the playlists text from the outside in: a bad document fails the whole parse, a bad list
 * stays empty, and a bad name is skipped.
 */
#include "game/services/Playlists.hpp"

#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"

namespace {

// A track is named by its file under Music/: a name that climbs out or into folders is no track of ours.
bool PlainName(const std::string& name) {
    // Only the whole names "." and ".." are refused, so "night..mix" passes, while "boss/theme"
    // fails on its separator.
    return !name.empty() && name.size() <= 128 && name.find_first_of("/\\:") == std::string::npos && name != "." &&
           name != "..";
}

}  // namespace

std::optional<Playlists> Playlists::Parse(std::string_view text, std::string_view file) {
    const auto json = engine::ParseJson(text, file);
    if (!json || !json->is_object()) {
        engine::Log("Music").error("{}: missing or not an object: no music", file);
        return std::nullopt;
    }
    Playlists out;
    for (size_t i = 0; i < kLists.size(); ++i) {
        const char* key = kLists[i];
        const auto it = json->find(key);
        if (it == json->end() || !it->is_array()) {
            engine::Log("Music").error("{}: {}: missing list of track names", file, key);
            continue;
        }
        // An overlong list is dropped whole, not cut to the limit; its slot stays empty and the
        // next key is still read.
        if (it->size() > engine::kMaxJsonListLength) {
            engine::Log("Music").error("{}: {}: more than {} entries", file, key, engine::kMaxJsonListLength);
            continue;
        }
        for (const auto& name : *it) {
            // The type test must come first, because a string reference can only be taken from a
            // JSON value that holds a string.
            if (!name.is_string() || !PlainName(name.get_ref<const std::string&>())) {
                engine::Log("Music").error("{}: {}: track names are plain file names", file, key);
                continue;
            }
            out.tracks[i].push_back(name.get<std::string>());
        }
    }
    return out;
}
