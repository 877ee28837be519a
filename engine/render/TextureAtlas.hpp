// Small pictures packed side by side into a few large textures ("pages").
//
// Why: a software OpenGL (Mesa's llvmpipe, what most players without a GPU driver and every test machine draw
// with) copies its whole texture state into the frame's command buffer each time a draw uses another texture
// than the one before: tens of kilobytes a switch. A crowd of zombies drawn part by part switched textures on
// nearly every one of its 400 draws a frame: 28 MB more memory at the peak and a third more frame time than the
// same draws from one texture. Parts packed into a page are drawn one after the other without a switch.
//
// Each picture is stored with a one-pixel ring around it that repeats its edge pixels, so a linearly filtered
// edge samples what it sampled in a texture of its own (the edge, clamped) and never a neighbour. Pages only
// grow: sprites live as long as their cache, and a density change or a device reset makes every picture again
// and starts from empty pages (Clear).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Surface;

namespace engine {

class RenderBackend;

// Where rectangles go in fixed-size pages, as they come: each on the lowest spot of a page's skyline (the top
// edge of what is placed so far) where it fits, leftmost on a tie, in the first page that has such a spot; a new
// page when none has. Pictures arrive one by one as they are first drawn, in no useful order, and a skyline
// leaves little room unused for such a stream. No backend: the packing alone, tested by itself.
class RectPacker {
public:
    explicit RectPacker(int pageSize) : _pageSize(pageSize) {}
    struct Place {
        int page = 0, x = 0, y = 0;
    };
    // A place for a w x h rectangle; none when it is larger than a page.
    std::optional<Place> Add(int w, int h);
    int pages() const { return static_cast<int>(_pages.size()); }
    void Clear() { _pages.clear(); }

private:
    struct Segment {
        int x = 0, y = 0, w = 0;  // the skyline is at height y from x to x + w
    };
    using Skyline = std::vector<Segment>;
    std::optional<Place> AddTo(Skyline& sky, int index, int w, int h) const;
    int _pageSize;
    std::vector<Skyline> _pages;
};

class TextureAtlas {
public:
    static constexpr int kPageSize = 1024;
    // Larger pictures (full-view layers, long bars) get textures of their own: they are drawn once a frame and
    // would leave little room for the many small parts a page is for.
    static constexpr int kMaxSide = 256;

    explicit TextureAtlas(RenderBackend& backend) : _backend(backend), _packer(kPageSize) {}
    ~TextureAtlas() { Clear(); }
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    struct Slot {
        void* native = nullptr;  // the page's backend texture
        int x = 0, y = 0;        // where the picture's top-left pixel is in it
    };
    // Stores an RGBA32 picture; none when it is too large, or the backend cannot make or fill a page (the
    // caller then gives it a texture of its own).
    std::optional<Slot> Add(SDL_Surface* rgba);
    // Destroys every page. Textures that pointed into them must have been given new pixels or none.
    void Clear();
    int pages() const { return static_cast<int>(_natives.size()); }

private:
    RenderBackend& _backend;
    RectPacker _packer;
    std::vector<void*> _natives;  // by page
    bool _unavailable = false;
    int64_t _usedArea = 0;  // pixels given to pictures (with their rings), for the log
};

}  // namespace engine
