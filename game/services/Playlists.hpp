// The music manager's five lists as the playlists file names them (assets/Music/playlists.json):
//   {"LIST_SOUND_TRACK": ["menu_night_watch", ...], "LIST_GAMEPLAY": [...], "LIST_LAST_WAVE": [...],
//    "LIST_VICTORY": [...], "LIST_GAME_OVER": [...]}
// Read apart from the clips, so that a damaged file is found out (and fuzzed) without loading a sound.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Playlists {
    static constexpr std::array<const char*, 5> kLists = {"LIST_SOUND_TRACK", "LIST_GAMEPLAY", "LIST_LAST_WAVE",
                                                          "LIST_VICTORY", "LIST_GAME_OVER"};
    // Track names per list, in kLists order; a list the file lacks or damages is empty (and logged).
    std::array<std::vector<std::string>, 5> tracks;

    // None (logged) when the text is not a JSON object; each list and name is checked on its own, so one bad
    // entry costs only itself. Names are plain file names: no folders, no "..", at most 4096 per list.
    static std::optional<Playlists> Parse(std::string_view text, std::string_view file);
};
