#include "engine/render/TextureAtlas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/RenderBackend.hpp"

namespace engine {

// ---------------------------------------------------------------------------
// packing

std::optional<ShelfPacker::Place> ShelfPacker::AddTo(Page& page, int index, int w, int h, bool anyWaste) {
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves) {
        if (s.height < h || s.used + w > _pageSize) continue;
        if (!anyWaste && (s.height - h) * 3 > s.height) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (best) {
        const Place p{index, best->used, best->y};
        best->used += w;
        return p;
    }
    if (anyWaste || page.top + h > _pageSize) return std::nullopt;
    page.shelves.push_back({page.top, h, w});
    const Place p{index, 0, page.top};
    page.top += h;
    return p;
}

std::optional<ShelfPacker::Place> ShelfPacker::Add(int w, int h) {
    if (w <= 0 || h <= 0 || w > _pageSize || h > _pageSize) return std::nullopt;
    // A shelf that fits well, then a new shelf, then any shelf with room, in the pages there are; a new page last.
    for (bool anyWaste : {false, true})
        for (size_t i = 0; i < _pages.size(); ++i)
            if (auto p = AddTo(_pages[i], static_cast<int>(i), w, h, anyWaste)) return p;
    _pages.emplace_back();
    return AddTo(_pages.back(), static_cast<int>(_pages.size()) - 1, w, h, false);
}

// ---------------------------------------------------------------------------
// pages

namespace {
// `s` with a one-pixel ring of its own edge pixels around it.
SDL_Surface* WithRing(SDL_Surface* s) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w + 2, s->h + 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    const size_t rowBytes = static_cast<size_t>(s->w) * 4;
    for (int y = 0; y < out->h; ++y) {
        const int from = std::clamp(y - 1, 0, s->h - 1);
        const auto* src = static_cast<const uint32_t*>(s->pixels) + static_cast<size_t>(from) * (s->pitch / 4);
        auto* dst = static_cast<uint32_t*>(out->pixels) + static_cast<size_t>(y) * (out->pitch / 4);
        dst[0] = src[0];
        std::memcpy(dst + 1, src, rowBytes);
        dst[s->w + 1] = src[s->w - 1];
    }
    return out;
}
}  // namespace

std::optional<TextureAtlas::Slot> TextureAtlas::Add(SDL_Surface* rgba) {
    if (!rgba || rgba->w <= 0 || rgba->h <= 0 || rgba->w > kMaxSide || rgba->h > kMaxSide) return std::nullopt;
    if (_unavailable || rgba->format->format != SDL_PIXELFORMAT_RGBA32) return std::nullopt;
    const int before = _packer.pages();
    const auto place = _packer.Add(rgba->w + 2, rgba->h + 2);
    if (!place) return std::nullopt;
    if (_packer.pages() > before) {
        void* page = _backend.CreatePageTexture(kPageSize, kPageSize);
        if (!page) {
            _unavailable = true;  // this backend cannot make pages: every picture gets a texture of its own
            return std::nullopt;
        }
        _natives.push_back(page);
    }
    SDL_Surface* ringed = WithRing(rgba);
    if (!ringed) return std::nullopt;
    void* native = _natives[static_cast<size_t>(place->page)];
    const bool ok = _backend.UpdateTextureRect(native, place->x, place->y, ringed);
    SDL_FreeSurface(ringed);
    if (!ok) return std::nullopt;
    return Slot{native, place->x + 1, place->y + 1};
}

void TextureAtlas::Clear() {
    for (void* n : _natives)
        _backend.DestroyTexture(n);
    _natives.clear();
    _packer.Clear();
}

}  // namespace engine
