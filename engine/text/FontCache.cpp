#include "engine/text/FontCache.hpp"

#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/platform/Files.hpp"

namespace engine {

namespace {
struct Open {
    std::unique_ptr<Font> font;
    uint64_t lastSweep = 0;  // the sweep count when it was last asked for
};
std::map<std::pair<FontFace, int>, Open>& Fonts() {
    static auto* fonts = new std::map<std::pair<FontFace, int>, Open>();
    return *fonts;
}
// Sweeps so far: a frame count of the cache's own, so a new World counting its frames from 0 changes nothing.
uint64_t sweeps = 0;
// Sizes that failed once are not retried every frame (the log line is written once).
std::set<std::pair<FontFace, int>>& Failed() {
    static auto* failed = new std::set<std::pair<FontFace, int>>();
    return *failed;
}
}  // namespace

Font* FontCache::Get(FontFace face, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_pair(face, pixelSize);
    auto& fonts = Fonts();
    if (auto it = fonts.find(key); it != fonts.end()) {
        it->second.lastSweep = sweeps;
        return it->second.font.get();
    }
    if (Failed().count(key)) return nullptr;
    // One read of each face's file serves every size.
    static auto* files = new std::map<FontFace, std::shared_ptr<const std::string>>();
    auto& bytes = (*files)[face];
    if (!bytes) {
        if (std::optional<std::string> read = ReadAsset(FontFacePath(face)))
            bytes = std::make_shared<const std::string>(std::move(*read));
    }
    std::unique_ptr<Font> font =
        bytes ? Font::FromBytes(bytes, FontFacePath(face), pixelSize) : Font::Open(FontFacePath(face), pixelSize);
    if (!font) {
        Failed().insert(key);
        return nullptr;
    }
    Font* raw = font.get();
    fonts.emplace(key, Open{std::move(font), sweeps});
    return raw;
}

void FontCache::Sweep() {
    ++sweeps;
    auto& fonts = Fonts();
    for (auto it = fonts.begin(); it != fonts.end();)
        it = it->second.lastSweep + kKeepFrames < sweeps ? fonts.erase(it) : std::next(it);
}

void FontCache::Clear() {
    Fonts().clear();
    Failed().clear();
}

size_t FontCache::size() {
    return Fonts().size();
}

}  // namespace engine
