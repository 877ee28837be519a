// Sections: loading sprites · rasters (disk cache, trimming) · density and device reset
#include "engine/render/TextureCache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/RasterFile.hpp"

namespace engine {

namespace {

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

std::string Hex(uint64_t v) {
    return fmt::format("{:016x}", v);
}

// Bump when the rasterizing or the file changes in a way that makes old cached files wrong (2: the digest; 3: trimmed).
constexpr int kRasterFormat = 3;

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

namespace {
// A warm start reads tens of megabytes of backgrounds, and every copy of them, even every fresh page of memory
// they are copied into, shows in the start-up time. So the file is mapped and the surface points into the
// mapping: the pixels come straight from the page cache to the upload, and the mapping goes right after it.
struct Mapping {
    void* address = nullptr;
    size_t length = 0;
};
std::unordered_map<SDL_Surface*, Mapping>& mappings() {
    static std::unordered_map<SDL_Surface*, Mapping> m;
    return m;
}

SDL_Surface* ReadDiskRaster(const std::string& path, const std::string& key, HeldBox& held, int& width,
                            int& height) {
    // Not blocking: anything but a plain file left at a cache file's name (a named pipe would wait for a writer
    // before the first frame, past the signals that stop the game) is a miss, and the picture is made again.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* map = MAP_FAILED;
    size_t length = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 16) {
        length = static_cast<size_t>(st.st_size);
        map = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (map == MAP_FAILED) return nullptr;
    RasterFile::Problem problem = RasterFile::Problem::None;
    const auto picture = RasterFile::Decode({static_cast<const char*>(map), length}, key, &problem);
    SDL_Surface* s = nullptr;
    if (picture) {
        s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<char*>(picture->pixels), picture->width, picture->height, 32,
                                               picture->width * 4, SDL_PIXELFORMAT_RGBA32);
        held = {picture->left, picture->top, picture->width, picture->height};
        width = picture->wholeWidth;
        height = picture->wholeHeight;
    }
    if (!s) {
        ::munmap(map, length);
        if (problem == RasterFile::Problem::Damaged || problem == RasterFile::Problem::NotARaster) {
            // Damaged on the disk: the picture is made again and the file written anew.
            Log("Render").warn("{}: damaged raster-cache file ({}); made again", path,
                               problem == RasterFile::Problem::Damaged ? "its pixels do not match their digest"
                                                                       : "not a raster of this game");
        }
        return nullptr;
    }
    mappings()[s] = {map, length};
    return s;
}

void FreeRaster(SDL_Surface* s) {
    if (!s) return;
    auto it = mappings().find(s);
    SDL_FreeSurface(s);
    if (it != mappings().end()) {
        ::munmap(it->second.address, it->second.length);
        mappings().erase(it);
    }
}

// The box of the pixels that are not fully transparent, grown by one pixel on every side within the picture: a
// linearly filtered edge then still fades into transparent pixels, as it did in the whole picture. A picture
// with nothing drawn keeps one transparent pixel.
HeldBox DrawnBox(const SDL_Surface* s) {
    const uint32_t alpha = s->format->Amask;
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint32_t*>(s->pixels) + static_cast<size_t>(y) * (s->pitch / 4);
        int first = -1, last = -1;
        for (int x = 0; x < s->w; ++x)
            if (row[x] & alpha) {
                first = x;
                break;
            }
        if (first < 0) continue;
        for (int x = s->w - 1; x >= first; --x)
            if (row[x] & alpha) {
                last = x;
                break;
            }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return {0, 0, 1, 1};
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(s->w - 1, x1 + 1);
    y1 = std::min(s->h - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The box `b` of `s` as a surface of its own (a copy, so the whole picture can go).
SDL_Surface* CopyBox(SDL_Surface* s, const HeldBox& b) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, b.w, b.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    for (int y = 0; y < b.h; ++y)
        std::memcpy(static_cast<char*>(out->pixels) + static_cast<size_t>(y) * static_cast<size_t>(out->pitch),
                    static_cast<const char*>(s->pixels) + static_cast<size_t>(y + b.y) * static_cast<size_t>(s->pitch) +
                        static_cast<size_t>(b.x) * 4,
                    static_cast<size_t>(b.w) * 4);
    return out;
}
}  // namespace

TextureCache::Raster& TextureCache::Raster::operator=(Raster&& o) noexcept {
    if (this != &o) {
        FreeRaster(surface);
        surface = std::exchange(o.surface, nullptr);
        held = o.held;
        width = o.width;
        height = o.height;
    }
    return *this;
}

TextureCache::Raster::~Raster() {
    FreeRaster(surface);
}

// ---------------------------------------------------------------------------
// loading sprites

TextureCache::TextureCache(RenderBackend& backend)
    : _backend(backend),
      _trim(backend.kind() == BackendKind::Accelerated),
      _pack(backend.kind() == BackendKind::Accelerated),
      _atlas(backend) {}

TextureCache::~TextureCache() {
    for (auto& e : _entries)
        if (e && e->texture) ReleaseNative(*e->texture);
    for (auto& [t, e] : _owned)
        ReleaseNative(*e->texture);
    _atlas.Clear();
    for (auto& [entry, s] : _kept)
        SDL_FreeSurface(s);
    for (auto& [key, s] : _prepared)
        SDL_FreeSurface(s);
}

float TextureCache::DensityFor(float pixelsPerUnit) {
    return Clamp(pixelsPerUnit / 100.0f, 0.25f, 4.0f);
}

const Sprite* TextureCache::GetSprite(std::string_view resourcePath) {
    if (auto it = _sprites.find(resourcePath); it != _sprites.end()) return it->second.get();
    if (_missing.find(resourcePath) != _missing.end()) return nullptr;
    std::string key(resourcePath);

    Entry* e = nullptr;
    if (EndsWith(key, ".svg") || EndsWith(key, ".png")) {
        e = Load(key);
    } else {
        e = Load(key + ".svg");
        if (!e) e = Load(key + ".png");
    }
    if (!e) {
        Log("Render").error("{}: no such sprite (looked for .svg and .png)", key);
        _missing[key] = true;
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>();
    sprite->texture = e->texture.get();
    sprite->name = key;
    sprite->pixelsPerUnit = 100;
    if (e->isSvg) {
        sprite->rect = {0, 0, e->svg.width, e->svg.height};
        // The art puts the joint at the origin of the SVG's user space: the pivot is (-minX, -minY) of the
        // viewBox, scaled when width/height differ from the viewBox's size.
        float sx = e->svg.hasViewBox ? e->svg.width / e->svg.viewWidth : 1;
        float sy = e->svg.hasViewBox ? e->svg.height / e->svg.viewHeight : 1;
        sprite->pivot = {-e->svg.minX * sx, -e->svg.minY * sy};
    } else {
        float w = static_cast<float>(e->texture->width), h = static_cast<float>(e->texture->height);
        sprite->rect = {0, 0, w, h};
        sprite->pivot = {w / 2, h / 2};
    }
    const Sprite* raw = sprite.get();
    _sprites.emplace(std::move(key), std::move(sprite));
    return raw;
}

TextureCache::Entry* TextureCache::Load(const std::string& file) {
    if (auto it = _byFile.find(file); it != _byFile.end()) return it->second;
    std::optional<std::string> bytes = ReadAsset(file);
    if (!bytes) return nullptr;

    auto e = std::make_unique<Entry>();
    e->texture = std::make_unique<Texture>();
    e->texture->source = file;
    if (EndsWith(file, ".svg")) {
        e->svg = ReadSvgInfo(*bytes);
        if (!e->svg.ok) {
            Log("Render").error("{}: root <svg>: {}; the sprite is left out", file, e->svg.problem);
            return nullptr;
        }
        e->isSvg = true;
        e->bytes = std::move(*bytes);
        Rasterize(*e);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        SDL_Surface* s = ToRgba(IMG_Load_RW(rw, 1));
        if (!s) {
            Log("Render").error("{}: cannot decode the image: {}", file, IMG_GetError());
            return nullptr;
        }
        e->file = file;
        Upload(*e, s);
        SDL_FreeSurface(s);  // read from the file again after a device reset
    }
    Entry* raw = e.get();
    _byFile[file] = raw;
    _entries.push_back(std::move(e));
    ++_stats.textures;
    return raw;
}

Texture* TextureCache::CreateFromSurface(SDL_Surface* rgba, std::string source, bool keepPixels) {
    if (!rgba) return nullptr;
    auto e = std::make_unique<Entry>();
    e->texture = std::make_unique<Texture>();
    e->texture->source = std::move(source);
    if (!_backend.wantsPixels()) {
        // Sizes only, as for sprites: nothing will look at the pixels.
        e->texture->width = rgba->w;
        e->texture->height = rgba->h;
    } else if (keepPixels) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGBA32, 0);
        if (!copy) return nullptr;
        _kept[e.get()] = copy;
        Upload(*e, copy);
    } else {
        // The same RGBA layout as every other texture (a texture made straight from another layout is drawn
        // through another path of SDL's blitters, which rounds differently).
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGBA32, 0);
        if (!converted) return nullptr;
        Upload(*e, converted);
        SDL_FreeSurface(converted);
    }
    Texture* t = e->texture.get();
    _owned.emplace(t, std::move(e));
    ++_stats.textures;
    return t;
}

bool TextureCache::Refill(Texture* texture, SDL_Surface* rgba) {
    auto it = _owned.find(texture);
    if (it == _owned.end() || !rgba || _kept.count(it->second.get())) return false;
    Texture& t = *texture;
    if (!_backend.wantsPixels()) {
        t.width = rgba->w;
        t.height = rgba->h;
        ++t.generation;
        return true;
    }
    // The layout CreateFromSurface gives every texture (see there).
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted) return false;
    const bool sameSize = rgba->w == t.width && rgba->h == t.height;
    if (sameSize && t.native && _backend.UpdateTexture(t.native, converted))
        ++t.generation;
    else
        Upload(*it->second, converted);
    SDL_FreeSurface(converted);
    return true;
}

void TextureCache::Release(Texture* texture) {
    auto it = _owned.find(texture);
    if (it == _owned.end()) return;
    Entry& e = *it->second;
    ReleaseNative(*e.texture);
    if (auto r = _kept.find(&e); r != _kept.end()) {
        SDL_FreeSurface(r->second);
        _kept.erase(r);
    }
    _owned.erase(it);
    --_stats.textures;
}

// A picture in a page only lets go of its place (pages are emptied all at once, ClearAtlas).
void TextureCache::ReleaseNative(Texture& t) {
    if (t.native && !t.sharedNative) _backend.DestroyTexture(t.native);
    t.native = nullptr;
    t.nativeX = t.nativeY = 0;
    t.sharedNative = false;
}

// Every picture in a page goes with the pages; the caller makes them again.
void TextureCache::ClearAtlas() {
    for (auto& e : _entries)
        if (e->texture->sharedNative) ReleaseNative(*e->texture);
    _atlas.Clear();
}

// `held` is where `s` sits in the whole picture; whole: `s` is the whole picture. A packable (sprite)
// raster goes into a page when the cache packs and it fits.
void TextureCache::Upload(Entry& e, SDL_Surface* s, HeldBox held, bool packable) {
    Texture& t = *e.texture;
    ReleaseNative(t);
    std::optional<TextureAtlas::Slot> slot;
    if (s && packable && _pack) slot = _atlas.Add(s);
    if (slot) {
        t.native = slot->native;
        t.nativeX = slot->x;
        t.nativeY = slot->y;
        t.sharedNative = true;
    } else {
        t.native = s ? _backend.CreateTexture(s) : nullptr;
    }
    t.held = held;
    if (s && held.whole()) {
        t.width = s->w;
        t.height = s->h;
    }
    ++t.generation;
}

std::pair<int, int> TextureCache::PixelSize(const Entry& e) const {
    return {std::max(1, static_cast<int>(std::ceil(e.svg.width * _density - 1e-3f))),
            std::max(1, static_cast<int>(std::ceil(e.svg.height * _density - 1e-3f)))};
}

void TextureCache::Rasterize(Entry& e) {
    const auto [w, h] = PixelSize(e);
    Texture& t = *e.texture;
    if (!_backend.wantsPixels() || !e.drawn) {
        // Sizes only: nothing will ever look at the pixels, or nothing has yet.
        t.width = w;
        t.height = h;
        t.held = {};
        t.density = static_cast<float>(w) / e.svg.width;
        ++t.generation;
        if (_backend.wantsPixels()) {
            t.pendingIn = this;
            _pending[&t] = &e;
        }
        return;
    }
    _anyDrawn = true;
    Raster r = MakeRaster(t.source, e.bytes, w, h);
    Upload(e, r.surface, r.held, true);  // and the raster goes: a reset makes it again
    if (r) {
        t.width = r.width;
        t.height = r.height;
        t.density = static_cast<float>(r.width) / e.svg.width;
    }
}

void TextureCache::Realize(const Texture& texture) {
    auto it = _pending.find(&texture);
    if (it == _pending.end()) return;
    Entry& e = *it->second;
    _pending.erase(it);
    e.texture->pendingIn = nullptr;
    e.drawn = true;
    Rasterize(e);
}

void TextureCache::RealizeSome(double budgetSeconds) {
    ApplySettledDensity();
    const auto start = std::chrono::steady_clock::now();
    while (!_pending.empty()) {
        Realize(*_pending.begin()->first);
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budgetSeconds) break;
    }
}

// ---------------------------------------------------------------------------
// rasters (disk cache, trimming)

std::string TextureCache::DiskPath(const std::string& key) const {
    return Paths::Join(_diskDir, Hex(Fnv1a(key)) + ".raster");
}

std::string TextureCache::RasterKey(const std::string& source, std::string_view svgBytes, int width,
                                    int height) const {
    return fmt::format("svg:{}|{}x{}|{}{}", source, width, height, Hex(Fnv1a(svgBytes)), _trim ? "|trimmed" : "");
}

void TextureCache::UseDefaultDiskDirIfUnset() {
    if (!_diskDirSet) {
        _diskDir = Paths::Join(Paths::DataDir(), "raster-cache");
        _diskDirSet = true;
    }
}

namespace {
// SDL2_image's SVG rasterizer keeps no state between calls, so pictures can be made on several threads at once.
SDL_Surface* RasterizeSvg(std::string_view svgBytes, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svgBytes.data(), static_cast<int>(svgBytes.size()));
    SDL_Surface* s = ToRgba(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return s;
}
}  // namespace

void TextureCache::Prepare(const std::vector<const Texture*>& textures) {
    struct Job {
        std::string key;
        const Entry* entry;
        int width, height;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    UseDefaultDiskDirIfUnset();
    for (const Texture* t : textures) {
        auto it = _pending.find(t);
        if (it == _pending.end()) continue;
        const Entry& e = *it->second;
        const auto [w, h] = PixelSize(e);
        std::string key = RasterKey(e.texture->source, e.bytes, w, h);
        if (_prepared.count(key)) continue;
        if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == key; })) continue;
        std::error_code ec;
        if (!_diskDir.empty() && std::filesystem::exists(DiskPath(fmt::format("{}|{}", key, kRasterFormat)), ec))
            continue;  // reading it back is quicker than any thread
        jobs.push_back({std::move(key), &e, w, h});
    }
    if (jobs.size() < 2) return;  // nothing to overlap
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
            jobs[i].surface = RasterizeSvg(jobs[i].entry->bytes, jobs[i].width, jobs[i].height);
    };
    const size_t threads = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (size_t i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& th : pool)
        th.join();
    for (Job& j : jobs)
        if (j.surface) _prepared[j.key] = j.surface;  // a failed one is tried again, and logged, when drawn
}

TextureCache::Raster TextureCache::MakeRaster(const std::string& source, std::string_view svgBytes, int width,
                                              int height) {
    std::string key = RasterKey(source, svgBytes, width, height);
    UseDefaultDiskDirIfUnset();
    std::string diskKey = fmt::format("{}|{}", key, kRasterFormat);
    Raster r;
    r.width = width;
    r.height = height;

    // The disk cache (RasterFile): a stale file, another picture's or a damaged one reads as a miss.
    if (!_diskDir.empty()) {
        if (SDL_Surface* cached = ReadDiskRaster(DiskPath(diskKey), diskKey, r.held, r.width, r.height)) {
            r.surface = cached;
            if (r.held.w == r.width && r.held.h == r.height) r.held = {};
            ++_stats.diskHits;
            return r;
        }
    }

    SDL_Surface* whole = nullptr;
    if (auto it = _prepared.find(key); it != _prepared.end()) {
        whole = it->second;  // made ahead, with the other pictures of its frame
        _prepared.erase(it);
        ++_stats.madeAhead;
    } else {
        whole = RasterizeSvg(svgBytes, width, height);
    }
    if (!whole) {
        Log("Render").error("{}: SDL2_image could not rasterize it: {}", source, IMG_GetError());
        return Raster();
    }
    ++_stats.rasterized;
    // The rasterizer may make a picture a pixel larger than asked; its own size is the whole picture's.
    r.width = whole->w;
    r.height = whole->h;
    r.held = _trim ? DrawnBox(whole) : HeldBox{0, 0, whole->w, whole->h};
    if (r.held.w == whole->w && r.held.h == whole->h) {
        r.surface = whole;
    } else {
        r.surface = CopyBox(whole, r.held);
        SDL_FreeSurface(whole);
        if (!r.surface) return Raster();
    }
    if (r.held.w == r.width && r.held.h == r.height) r.held = {};  // nothing to trim

    if (!_diskDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(_diskDir, ec);
        const std::string out = RasterFile::Encode(diskKey, r.surface->w, r.surface->h, r.surface->pixels,
                                                   r.surface->pitch, r.held.x, r.held.y, r.width, r.height);
        WriteFileAtomic(DiskPath(diskKey), out);  // a failed write only costs a rasterization next time
    }
    return r;
}

// ---------------------------------------------------------------------------
// density and device reset

void TextureCache::SetDensity(float density) {
    _wanted = 0;
    if (density <= 0 || density == _density) return;
    _density = density;
    ClearAtlas();  // every picture in it is made again at the new size
    for (auto& e : _entries)
        if (e->isSvg) Rasterize(*e);
}

namespace {
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void TextureCache::WantDensity(float density) {
    if (density <= 0) return;
    if (!_anyDrawn || density == _density) {
        SetDensity(density);  // only sizes change, or nothing does
        return;
    }
    if (density != _wanted) {
        _wanted = density;
        _wantedAt = Now();
    }
}

void TextureCache::ApplySettledDensity() {
    if (_wanted > 0 && Now() - _wantedAt >= kSettleSeconds) SetDensity(_wanted);
}

void TextureCache::RecreateAll() {
    ClearAtlas();
    for (auto& e : _entries) {
        if (e->isSvg) {
            Rasterize(*e);  // from the disk cache when it has the picture, else rasterized again
            continue;
        }
        std::optional<std::string> bytes = ReadAsset(e->file);
        SDL_Surface* s = nullptr;
        if (bytes) s = ToRgba(IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1));
        Upload(*e, s);
        SDL_FreeSurface(s);
    }
    size_t kept = 0;
    for (auto& [t, e] : _owned) {
        auto it = _kept.find(e.get());
        if (it != _kept.end()) ++kept;
        Upload(*e, it != _kept.end() ? it->second : nullptr);  // without pixels kept: none, until made again
    }
    ++_resets;
    Log("Render").info("recreated {} textures after a device reset", _entries.size() + kept);
}

}  // namespace engine
