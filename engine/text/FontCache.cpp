#include "engine/text/FontCache.hpp"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/platform/Files.hpp"

namespace engine {

namespace {
std::map<std::pair<FontFace, int>, std::unique_ptr<Font>>& Fonts() {
    static auto* fonts = new std::map<std::pair<FontFace, int>, std::unique_ptr<Font>>();
    return *fonts;
}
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
    if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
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
    fonts.emplace(key, std::move(font));
    return raw;
}

void FontCache::Clear() {
    Fonts().clear();
    Failed().clear();
}

size_t FontCache::size() {
    return Fonts().size();
}

}  // namespace engine
