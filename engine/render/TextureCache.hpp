// Owns every Texture and loaded Sprite, and the cache of rasterized images behind them.
//
// SVG sprites are rasterized by SDL2_image at the density the display needs (authored at 100 px per unit; a
// 1080p view shows 100 px per unit, so density = view pixels per unit / 100: a 720p window's pictures are made at
// two thirds, the size they are drawn at). A window being dragged does not re-rasterize on every step: a new
// density waits until the size has stayed for a moment (WantDensity). Each raster is trimmed to the box of its
// drawn pixels plus one transparent pixel (Texture::held), so nothing transparent is stored, uploaded or drawn.
//
// A raster is keyed by source path, pixel size and version (a hash of the source bytes) and stored on disk in
// "<data>/raster-cache/", so a warm start reads pixels instead of rasterizing. Once uploaded it is not kept in
// memory: a GPU device reset or a change back to a density made before reads the disk cache again (or, without
// it, rasterizes again). Nothing is rasterized at start-up, nor when a scene loads a sprite: loading reads the
// SVG's size (enough for layout and pivots), and the picture is rasterized (or read from the disk cache) and
// uploaded when something first draws it, or in the spare time after a presented frame (RealizeSome), whichever
// comes first. So the first frame pays only for what it shows.
//
// With a backend that wants no pixels (null, recording) the cache reads only the SVG's size and makes
// textures without pixels, so headless runs skip rasterizing altogether.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/RenderBackend.hpp"
#include "engine/render/SvgHeader.hpp"
#include "engine/render/TextureAtlas.hpp"
#include "engine/render/Texture.hpp"

struct SDL_Surface;

namespace engine {

class TextureCache {
public:
    explicit TextureCache(RenderBackend& backend);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A sprite by resource path: "sprites/zombies/walker/head" reads "sprites/zombies/walker/head.svg" (or
    // ".png", or the path as given if it has an extension). Null, logged once, when missing or unreadable.
    // The pivot is the SVG's user-space origin (the art places it at the joint); a PNG's is its centre.
    const Sprite* GetSprite(std::string_view resourcePath);

    // Makes the pixels of a texture whose picture is still pending (Texture::pendingIn); the draw list calls it
    // for every texture it is about to draw. Nothing for a texture that has its pixels.
    void Realize(const Texture& texture);
    // Makes pending pictures in the background: at least one per call, then more until `budgetSeconds` have
    // been spent. Graphics calls it after each presented frame, so what a scene shows later (a popup, the logo,
    // the next kind of zombie) is ready before it appears instead of stalling the frame it first shows in.
    void RealizeSome(double budgetSeconds);
    // Rasterizes, on several threads at once, the pending pictures among `textures` that neither cache has yet,
    // so that the Realize calls that follow (the draw list's, for one frame) find them made. A cold start's first
    // frame needs a dozen pictures, some of them full-view layers.
    void Prepare(const std::vector<const Texture*>& textures);
    size_t pendingCount() const { return _pending.size(); }

    // A texture made from caller pixels (text, generated pictures), never trimmed; owned by the cache until Release. Release
    // ignores the textures behind loaded sprites, which live as long as the cache. With keepPixels the cache
    // keeps a copy to make the texture again after a device reset; without, a reset leaves it without pixels
    // (native null) and bumps resets(), and the caller makes it again (text, from the text module's rasters).
    Texture* CreateFromSurface(SDL_Surface* rgba, std::string source, bool keepPixels = true);
    // New pixels for a texture made here without kept pixels, in place: the native texture is updated when the
    // size is the same and the backend can, made again at the new size otherwise. Text reuses its textures this
    // way instead of making one per new text. False, and nothing changed, for any other texture.
    bool Refill(Texture* texture, SDL_Surface* rgba);
    void Release(Texture* texture);
    // Device resets so far (RecreateAll).
    uint64_t resets() const { return _resets; }

    // The density new and existing SVG textures should have, at once; re-rasterizes the SVGs already drawn (from
    // the disk cache when it has that size).
    void SetDensity(float density);
    // The density the window needs after a resize. While nothing has been drawn it applies at once (only sizes
    // change); otherwise it applies once no other has been asked for during kSettleSeconds (checked by
    // RealizeSome after every frame), so dragging a window's edge re-rasterizes once, when the drag ends, and the
    // frames in between draw the pictures they have, scaled.
    void WantDensity(float density);
    static constexpr double kSettleSeconds = 0.3;
    float density() const { return _density; }
    // Exactly the pixels per unit the view shows over the 100 authored ones, within a quarter and 4.
    static float DensityFor(float pixelsPerUnit);

    // After SDL_RENDER_DEVICE_RESET / SDL_RENDER_TARGETS_RESET: every native texture is made again, the sprites
    // from the disk cache (or the SVG), caller textures from the pixels kept for them.
    void RecreateAll();

    // Whether rasters are trimmed to their drawn pixels: yes on a GPU, whose filtering maps any rectangle of a
    // texture exactly; no into a surface (screenshots, golden images), where SDL's software scaler steps through
    // a rectangle from its own corner, so a trimmed one would move edges by a pixel. Set it before drawing.
    void SetTrimming(bool trim) { _trim = trim; }
    bool trimming() const { return _trim; }
    // Whether sprite rasters are packed into shared pages (TextureAtlas, which says why): on a GPU, as trimming;
    // not into a surface, whose scaler would step through a page's rectangle as through a trimmed one. Set it
    // before drawing.
    void SetPacking(bool pack) { _pack = pack; }
    int atlasPages() const { return _atlas.pages(); }

    // Where the on-disk cache lives; empty switches it off. Defaults to "<data>/raster-cache".
    void SetDiskCacheDir(std::string dir) {
        _diskDir = std::move(dir);
        _diskDirSet = true;
    }

    struct Stats {
        int rasterized = 0;  // SVG rasterizations done by SDL2_image
        int madeAhead = 0;   // of those, made by Prepare on several threads
        int diskHits = 0;    // rasters read from the disk cache
        int textures = 0;    // textures alive
    };
    const Stats& stats() const { return _stats; }

    // A trimmed raster: `surface` holds the box `held` of a `width` x `height` picture.
    struct Raster {
        SDL_Surface* surface = nullptr;
        HeldBox held;
        int width = 0, height = 0;
        Raster() = default;
        Raster(Raster&& o) noexcept { *this = std::move(o); }
        Raster& operator=(Raster&& o) noexcept;
        ~Raster();
        explicit operator bool() const { return surface != nullptr; }
    };
    // The raster of `svgBytes` at the given pixel size, from the disk cache or made (and stored) now. Exposed for
    // the cache tests.
    Raster MakeRaster(const std::string& source, std::string_view svgBytes, int width, int height);

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        std::string bytes;  // SVG source text (empty for PNG and caller textures)
        std::string file;   // the asset, for a PNG read again after a device reset
        SvgInfo svg;
        bool isSvg = false;
        bool drawn = false;  // an SVG is rasterized only once something has drawn it
    };
    Entry* Load(const std::string& file);
    void Rasterize(Entry& e);
    void Upload(Entry& e, SDL_Surface* s, HeldBox held = {}, bool packable = false);
    void ReleaseNative(Texture& t);
    void ClearAtlas();
    void ApplySettledDensity();
    std::string DiskPath(const std::string& key) const;
    std::string RasterKey(const std::string& source, std::string_view svgBytes, int width, int height) const;
    std::pair<int, int> PixelSize(const Entry& e) const;  // at the current density
    void UseDefaultDiskDirIfUnset();

    RenderBackend& _backend;
    float _density = 1;
    float _wanted = 0;            // a density waiting for the window's size to settle; 0: none
    double _wantedAt = 0;         // when it was asked for (seconds, steady clock)
    bool _anyDrawn = false;       // an SVG has been rasterized: a density change now costs work
    bool _trim = false;
    bool _pack = false;
    TextureAtlas _atlas;
    std::string _diskDir;
    bool _diskDirSet = false;
    std::vector<std::unique_ptr<Entry>> _entries;                       // loaded sprites
    std::unordered_map<const Texture*, std::unique_ptr<Entry>> _owned;  // made by CreateFromSurface
    std::unordered_map<std::string, Entry*> _byFile;
    std::unordered_map<const Texture*, Entry*> _pending;
    // Looked up by the string_view a drawer asks with, so that asking for a loaded sprite makes no string.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<Sprite>, PathHash, std::equal_to<>> _sprites;
    std::unordered_map<std::string, bool, PathHash, std::equal_to<>> _missing;
    std::unordered_map<const Entry*, SDL_Surface*> _kept;  // caller pixels kept for a device reset
    std::unordered_map<std::string, SDL_Surface*> _prepared;  // made by Prepare (untrimmed), not yet asked for
    Stats _stats;
    uint64_t _resets = 0;
};

}  // namespace engine
