#include "engine/render/TextureAtlas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/Log.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {

// ---------------------------------------------------------------------------
// packing

std::optional<RectPacker::Place> RectPacker::AddTo(Skyline& sky, int index, int w, int h) const {
    size_t best = sky.size();
    int bestX = 0, bestY = 0;
    for (size_t i = 0; i < sky.size(); ++i) {
        const int x = sky[i].x;
        if (x + w > _pageSize) break;
        // It rests on the highest of the segments under it.
        int y = 0;
        for (size_t j = i; j < sky.size() && sky[j].x < x + w; ++j)
            y = std::max(y, sky[j].y);
        if (y + h > _pageSize) continue;
        if (best == sky.size() || y < bestY) {
            best = i;
            bestX = x;
            bestY = y;
        }
    }
    if (best == sky.size()) return std::nullopt;
    // The new top replaces the skyline under it; segments it only partly covers keep their right part.
    const int end = bestX + w;
    auto it = sky.insert(sky.begin() + static_cast<std::ptrdiff_t>(best), Segment{bestX, bestY + h, w}) + 1;
    while (it != sky.end() && it->x < end) {
        const int cut = std::min(it->w, end - it->x);
        it->x += cut;
        it->w -= cut;
        it = it->w <= 0 ? sky.erase(it) : it + 1;
    }
    // Neighbours at one height are one segment.
    for (size_t i = 1; i < sky.size();) {
        if (sky[i].y == sky[i - 1].y) {
            sky[i - 1].w += sky[i].w;
            sky.erase(sky.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return Place{index, bestX, bestY};
}

std::optional<RectPacker::Place> RectPacker::Add(int w, int h) {
    if (w <= 0 || h <= 0 || w > _pageSize || h > _pageSize) return std::nullopt;
    for (size_t i = 0; i < _pages.size(); ++i)
        if (auto p = AddTo(_pages[i], static_cast<int>(i), w, h)) return p;
    _pages.push_back(Skyline{Segment{0, 0, _pageSize}});
    return AddTo(_pages.back(), static_cast<int>(_pages.size()) - 1, w, h);
}

// ---------------------------------------------------------------------------
// pages

namespace {
// `s` with a one-pixel ring of its own edge pixels around it. Byte copies: a raster mapped from the disk cache
// has its pixels wherever its file's header ends, not on a 4-byte boundary.
SDL_Surface* WithRing(SDL_Surface* s) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w + 2, s->h + 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    const size_t rowBytes = static_cast<size_t>(s->w) * 4;
    for (int y = 0; y < out->h; ++y) {
        const int from = std::clamp(y - 1, 0, s->h - 1);
        const auto* src =
            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(from) * static_cast<size_t>(s->pitch);
        auto* dst = static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(y) * static_cast<size_t>(out->pitch);
        std::memcpy(dst, src, 4);
        std::memcpy(dst + 4, src, rowBytes);
        std::memcpy(dst + 4 + rowBytes, src + rowBytes - 4, 4);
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
        if (_natives.size() > 1)
            Log("Render").info(
                "texture page {} started; the pages before it are {:.0f} % full", _natives.size(),
                100.0 * static_cast<double>(_usedArea) /
                    (static_cast<double>(kPageSize) * kPageSize * static_cast<double>(_natives.size() - 1)));
    }
    _usedArea += static_cast<int64_t>(rgba->w + 2) * (rgba->h + 2);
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
    _usedArea = 0;
}

}  // namespace engine
