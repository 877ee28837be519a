#include "engine/render/TextTextures.hpp"

#include <SDL.h>

#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/text/TextRasterizer.hpp"

namespace engine {

namespace {

// Frames a text texture outlives its last draw, and how often the unused ones are looked for.
constexpr uint64_t kKeepFrames = 120;
constexpr uint64_t kSweepEvery = 60;
// Unused textures kept for new texts of their size; past this the oldest go back to the cache.
constexpr size_t kSpareKept = 512;

struct Entry {
    Texture* texture = nullptr;
    uint64_t lastFrame = 0;
};
struct Cache {
    uint64_t owner = 0;   // serial of the Graphics whose cache made them: a later one may sit at the same address
    uint64_t resets = 0;  // that cache's device resets when they were made
    // The map's nodes come back to this pool when a text is let go and are taken again by the next one.
    std::pmr::unsynchronized_pool_resource nodes;
    std::pmr::unordered_map<uint64_t, Entry> bySerial{&nodes};
    // Textures no text draws any more, oldest first. A damage number showing a value not seen for a while
    // takes one of its size and has its pixels replaced, instead of a texture being made and one released.
    std::vector<Texture*> spare;
    uint64_t lastSweep = 0;
};
Cache& TheCache() {
    static auto* c = new Cache();
    return *c;
}

void ReleaseAll(Cache& c, Graphics* g) {
    if (g && g->serial() == c.owner) {
        for (auto& [serial, e] : c.bySerial)
            g->textures().Release(e.texture);
        for (Texture* t : c.spare)
            g->textures().Release(t);
    }
    c.bySerial.clear();
    c.spare.clear();
}

// The texture for a raster not drawn lately: a spare one refilled, of its size if there is one (its native
// texture is then only updated), else the oldest (made again at the new size); a new one when none is spare.
Texture* Make(Cache& c, Graphics& g, SDL_Surface* pixels) {
    if (!c.spare.empty()) {
        size_t pick = 0;
        for (size_t i = c.spare.size(); i-- > 0;)
            if (c.spare[i]->width == pixels->w && c.spare[i]->height == pixels->h) {
                pick = i;
                break;
            }
        Texture* t = c.spare[pick];
        c.spare.erase(c.spare.begin() + static_cast<std::ptrdiff_t>(pick));
        if (g.textures().Refill(t, pixels)) return t;
        g.textures().Release(t);
    }
    return g.textures().CreateFromSurface(pixels, "text", /*keepPixels=*/false);
}

void Retire(Cache& c, Graphics& g, Texture* t) {
    if (c.spare.size() >= kSpareKept) {
        g.textures().Release(c.spare.front());
        c.spare.erase(c.spare.begin());
    }
    if (c.spare.capacity() == 0) c.spare.reserve(kSpareKept);
    c.spare.push_back(t);
}

}  // namespace

const Texture* TextTextures::For(const RenderedText& text) {
    Graphics* g = Graphics::Current();
    if (!g || !text.drawable()) return nullptr;
    Cache& c = TheCache();
    const uint64_t frame = Time::frameCount();
    if (c.owner != g->serial()) {  // a new Graphics owns none of the old textures: they went with the old cache
        c.bySerial.clear();
        c.spare.clear();
        c.owner = g->serial();
        c.resets = g->textures().resets();
    }
    // A new World counts its frames from 0 again: the sweep must not wait for the old count to come round.
    if (frame < c.lastSweep) c.lastSweep = frame;
    if (c.resets != g->textures().resets()) {  // a device reset took their pixels
        ReleaseAll(c, g);
        c.resets = g->textures().resets();
    }
    auto it = c.bySerial.find(text.serial);
    if (it == c.bySerial.end()) {
        // The text module renders the pixels again if it let them go; once they are in the texture it lets
        // them go (again), so a text on screen is held once. This runs only for a text without a texture here:
        // a new one, one not drawn for kKeepFrames, or every text once after a device reset.
        // A backend that wants no pixels (headless, recording) reads only the size, so nothing is rendered
        // again for it.
        SDL_Surface sizeOnly{};
        sizeOnly.w = text.width;
        sizeOnly.h = text.height;
        SDL_Surface* pixels = g->backend().wantsPixels() ? TextRasterizer::Pixels(text) : &sizeOnly;
        if (!pixels) return nullptr;
        Texture* tex = Make(c, *g, pixels);
        TextRasterizer::DropPixels(text);
        if (!tex) return nullptr;
        it = c.bySerial.emplace(text.serial, Entry{tex, frame}).first;
    }
    it->second.lastFrame = frame;
    if (frame >= c.lastSweep + kSweepEvery) {
        c.lastSweep = frame;
        for (auto i = c.bySerial.begin(); i != c.bySerial.end();) {
            // Drawn last before the frame count restarted (a new World) counts as long unused.
            const uint64_t last = i->second.lastFrame;
            if ((last + kKeepFrames < frame || last > frame) && i != it) {
                Retire(c, *g, i->second.texture);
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

size_t TextTextures::spareCount() {
    return TheCache().spare.size();
}

}  // namespace engine
