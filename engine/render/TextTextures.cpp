#include "engine/render/TextTextures.hpp"

#include <unordered_map>

#include "engine/core/Time.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/text/TextRasterizer.hpp"

namespace engine {

namespace {

// Frames a text texture outlives its last draw, and how often the unused ones are looked for.
constexpr uint64_t kKeepFrames = 120;
constexpr uint64_t kSweepEvery = 60;

struct Entry {
    Texture* texture = nullptr;
    uint64_t lastFrame = 0;
};
struct Cache {
    uint64_t owner = 0;   // serial of the Graphics whose cache made them: a later one may sit at the same address
    uint64_t resets = 0;  // that cache's device resets when they were made
    std::unordered_map<uint64_t, Entry> bySerial;
    uint64_t lastSweep = 0;
};
Cache& TheCache() {
    static auto* c = new Cache();
    return *c;
}

void ReleaseAll(Cache& c, Graphics* g) {
    if (g && g->serial() == c.owner)
        for (auto& [serial, e] : c.bySerial)
            g->textures().Release(e.texture);
    c.bySerial.clear();
}

}  // namespace

const Texture* TextTextures::For(const RenderedText& text) {
    Graphics* g = Graphics::Current();
    if (!g || !text.surface) return nullptr;
    Cache& c = TheCache();
    if (c.owner != g->serial()) {  // a new Graphics owns none of the old textures: they went with the old cache
        c.bySerial.clear();
        c.owner = g->serial();
        c.resets = g->textures().resets();
    }
    if (c.resets != g->textures().resets()) {  // a device reset took their pixels
        ReleaseAll(c, g);
        c.resets = g->textures().resets();
    }
    const uint64_t frame = Time::frameCount();
    auto it = c.bySerial.find(text.serial);
    if (it == c.bySerial.end()) {
        Texture* tex = g->textures().CreateFromSurface(text.surface, "text", /*keepPixels=*/false);
        if (!tex) return nullptr;
        it = c.bySerial.emplace(text.serial, Entry{tex, frame}).first;
    }
    it->second.lastFrame = frame;
    if (frame >= c.lastSweep + kSweepEvery) {
        c.lastSweep = frame;
        for (auto i = c.bySerial.begin(); i != c.bySerial.end();) {
            if (i->second.lastFrame + kKeepFrames < frame && i != it) {
                g->textures().Release(i->second.texture);
                i = c.bySerial.erase(i);
            } else {
                ++i;
            }
        }
    }
    return it->second.texture;
}

void TextTextures::Forget() {
    ReleaseAll(TheCache(), Graphics::Current());
    TheCache().owner = 0;
}

size_t TextTextures::count() {
    return TheCache().bySerial.size();
}

}  // namespace engine
