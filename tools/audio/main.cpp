// lastline_audio: renders the game's sound sources at build time.
//   lastline_audio sound <effect.json> <out.wav>
//   lastline_audio music <track.json> <out.ogg>
//   lastline_audio playlists <playlists.json> <music source folder> <stamp file>
// A bad source prints "<file>: <field>: <problem>", leaves no output behind and exits with 1, so
// the build stops instead of shipping a broken clip.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/audio/audio_files.hpp"
#include "tools/audio/music.hpp"
#include "tools/audio/sfx.hpp"
#include "tools/audio/source_reader.hpp"

namespace {

int usage(FILE* to) {
    std::fputs(
        "usage: lastline_audio sound <effect.json> <out.wav>\n"
        "       lastline_audio music <track.json> <out.ogg>\n"
        "       lastline_audio playlists <playlists.json> <music source folder> <stamp file>\n",
        to);
    return to == stdout ? 0 : 2;
}

int run(const std::string& mode, const std::string& source, const std::string& out, const std::string& extra) {
    namespace fs = std::filesystem;
    using namespace lastline::audio;
    std::error_code ec;
    if (mode == "playlists") {
        load_playlists(source, out);
        std::ofstream stamp(extra, std::ios::trunc);
        stamp << "ok\n";
        return stamp ? 0 : 1;
    }
    fs::remove(out, ec);  // a failed render must not leave an old clip that looks up to date
    if (fs::path(out).has_parent_path()) fs::create_directories(fs::path(out).parent_path(), ec);
    bool ok = false;
    if (mode == "sound") {
        ok = write_wav(out, render_effect(load_effect(source)));
    } else {
        Stereo s = render_track(load_track(source));
        ok = write_ogg(out, s.left, s.right);
    }
    if (!ok) {
        fs::remove(out, ec);
        std::fprintf(stderr, "%s: cannot write the rendered file\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) return usage(stdout);
    if (argc < 4) return usage(stderr);
    const std::string mode = argv[1];
    const bool known = ((mode == "sound" || mode == "music") && argc == 4) || (mode == "playlists" && argc == 5);
    if (!known) return usage(stderr);
    try {
        return run(mode, argv[2], argv[3], argc == 5 ? argv[4] : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        if (mode != "playlists") {
            std::error_code ec;
            std::filesystem::remove(argv[3], ec);
        }
        return 1;
    }
}
