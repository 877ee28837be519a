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

#include <optional>
#include <vector>

struct SDL_Surface;

namespace engine {

class RenderBackend;

// Where rectangles go in fixed-size pages: shelves (rows) of the height of their first rectangle, each new
// rectangle on the lowest shelf that fits it without wasting more than a third of its height, else on a new
// shelf, else in a new page. No backend: the packing alone, tested by itself.
class ShelfPacker {
public:
    explicit ShelfPacker(int pageSize) : _pageSize(pageSize) {}
    struct Place {
        int page = 0, x = 0, y = 0;
    };
    // A place for a w x h rectangle; none when it is larger than a page.
    std::optional<Place> Add(int w, int h);
    int pages() const { return static_cast<int>(_pages.size()); }
    int pageSize() const { return _pageSize; }
    void Clear() { _pages.clear(); }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int top = 0;  // where the next shelf starts
    };
    std::optional<Place> AddTo(Page& page, int index, int w, int h, bool anyWaste);
    int _pageSize;
    std::vector<Page> _pages;
};

class TextureAtlas {
public:
    static constexpr int kPageSize = 1024;
    // Larger pictures (full-view layers, long bars) get textures of their own: they are drawn once a frame and
    // would leave little room for the many small parts a page is for.
    static constexpr int kMaxSide = 512;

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
    ShelfPacker _packer;
    std::vector<void*> _natives;  // by page
    bool _unavailable = false;
};

}  // namespace engine
