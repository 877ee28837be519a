#include "engine/render/LayerRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"

namespace engine {

namespace LayerPieces {

std::vector<RectF> FromPixels(const SDL_Surface* rgba, Vector2 authoredSize, float cell) {
    std::vector<RectF> pieces;
    if (!rgba || rgba->w <= 0 || rgba->h <= 0 || authoredSize.x <= 0 || authoredSize.y <= 0 || cell <= 0) return pieces;
    SDL_Surface* own = nullptr;
    const SDL_Surface* s = rgba;
    if (rgba->format->format != SDL_PIXELFORMAT_RGBA32) {
        own = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(rgba), SDL_PIXELFORMAT_RGBA32, 0);
        if (!own) return pieces;
        s = own;
    }
    const int cols = static_cast<int>(std::ceil(authoredSize.x / cell - 1e-4f));
    const int rows = static_cast<int>(std::ceil(authoredSize.y / cell - 1e-4f));
    const float px = authoredSize.x / static_cast<float>(s->w), py = authoredSize.y / static_cast<float>(s->h);
    // Which cells a raster column (row) marks: its own extent grown by one raster pixel each way.
    auto span = [cell](int i, float step, int count) {
        const int first = static_cast<int>(std::floor(static_cast<float>(i - 1) * step / cell));
        const int last = static_cast<int>(std::floor((static_cast<float>(i + 2) * step - 1e-3f) / cell));
        return std::pair{std::clamp(first, 0, count - 1), std::clamp(last, 0, count - 1)};
    };
    std::vector<std::pair<int, int>> colCells(static_cast<size_t>(s->w));
    for (int x = 0; x < s->w; ++x)
        colCells[static_cast<size_t>(x)] = span(x, px, cols);
    std::vector<char> kept(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    const auto* bytes = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = bytes + static_cast<ptrdiff_t>(y) * s->pitch;
        const auto [r0, r1] = span(y, py, rows);
        for (int x = 0; x < s->w; ++x) {
            if (row[4 * x + 3] == 0) continue;  // RGBA32: alpha is the fourth byte on every byte order
            const auto [c0, c1] = colCells[static_cast<size_t>(x)];
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    kept[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] = 1;
        }
    }
    if (own) SDL_FreeSurface(own);

    // Runs along each row; a run that has the same span as one of the row above extends that rectangle.
    struct Open {
        int c0, c1, r0;
    };
    auto close = [&](const Open& o, int rowEnd) {
        const float x = static_cast<float>(o.c0) * cell, y = static_cast<float>(o.r0) * cell;
        pieces.push_back({x, y, std::min(static_cast<float>(o.c1) * cell, authoredSize.x) - x,
                          std::min(static_cast<float>(rowEnd) * cell, authoredSize.y) - y});
    };
    std::vector<Open> open, next;
    for (int r = 0; r <= rows; ++r) {
        next.clear();
        for (int c = 0; r < rows && c < cols;) {
            if (!kept[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && kept[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(end)])
                ++end;
            auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.c0 == c && o.c1 == end; });
            if (same != open.end()) {
                next.push_back(*same);
                same->c0 = -1;  // carried on
            } else {
                next.push_back({c, end, r});
            }
            c = end;
        }
        for (const Open& o : open)
            if (o.c0 >= 0) close(o, r);
        open.swap(next);
    }
    return pieces;
}

const std::vector<RectF>* ForSvg(const std::string& source, Vector2 authoredSize) {
    // Once per picture for the run: the pieces depend only on the file, and a level's start reads them again.
    // Keyed by the asset folder too, so that tests pointing the assets elsewhere get their own pictures' pieces.
    static std::unordered_map<std::string, std::optional<std::vector<RectF>>> known;
    auto [it, fresh] = known.try_emplace(Paths::AssetDir() + '\n' + source);
    if (fresh) {
        std::optional<std::string> bytes;
        if (source.size() > 4 && source.compare(source.size() - 4, 4, ".svg") == 0) bytes = ReadAsset(source);
        if (bytes) {
            // A quarter of the authored size: a cell of 60 authored pixels is 15 raster pixels, and the margin
            // of one raster pixel (4 authored) is wider than the filtering reaches at any density made.
            const int w = std::max(1, static_cast<int>(std::lround(authoredSize.x / 4)));
            const int h = std::max(1, static_cast<int>(std::lround(authoredSize.y / 4)));
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
            if (raster) {
                it->second = FromPixels(raster, authoredSize);
                SDL_FreeSurface(raster);
            } else {
                Log("Render").warn("{}: cannot find the pieces of the layer ({}); it is drawn whole", source,
                                   IMG_GetError());
            }
        }
    }
    const std::optional<std::vector<RectF>>& pieces = it->second;
    return pieces.has_value() ? &*pieces : nullptr;
}

}  // namespace LayerPieces

void LayerRenderer::Submit(DrawList& list) {
    if (!sprite || color.a <= 0) return;
    const Transform& tr = transform();
    const Vector3 pos = tr.position();
    const Vector3 sc = tr.lossyScale();
    // Pieces only for a layer drawn upright and unmirrored, as layers are: SDL's software renderer smooths a
    // turned or mirrored copy over the edges of its source rectangle, so pieces drawn that way would show
    // their seams in screenshots. Such a layer is drawn whole.
    const std::vector<RectF>* pieces = nullptr;
    // A texture with neither pixels nor pixels to come belongs to a backend that draws nothing (headless runs,
    // the null renderer's benchmarks): its pieces would be rasterized for nobody.
    const bool drawable = sprite->texture && (sprite->texture->native || sprite->texture->pendingIn);
    if (cutToPixels && drawable && !sprite->rect.empty() && tr.rotation() == 0 && !flipX && !flipY && sc.x > 0 &&
        sc.y > 0) {
        const Texture& t = *sprite->texture;
        const float d = t.density > 0 ? t.density : 1;
        pieces = LayerPieces::ForSvg(t.source, {static_cast<float>(t.width) / d, static_cast<float>(t.height) / d});
    }
    // Unblended only where the raster ends on whole pixels. At a window size that puts the picture's edge
    // inside a pixel (1366x768: 1920 authored pixels make 1365.3), the raster's last column is partly
    // transparent and has to blend as before.
    bool unblended = false;
    if (opaque && sprite->texture && sprite->pixelsPerUnit > 0) {
        const float density = list.pixelsPerUnit() / sprite->pixelsPerUnit;
        const Texture& t = *sprite->texture;
        unblended = std::fabs(sprite->rect.w * density - static_cast<float>(t.width)) < 1e-2f &&
                    std::fabs(sprite->rect.h * density - static_cast<float>(t.height)) < 1e-2f;
    }
    if (!pieces) {
        if (unblended)
            list.AddSprite(*sprite, pos, tr.rotation(), {sc.x, sc.y}, color, sortingOrder, flipX, flipY, subOrder,
                           BlendMode::None);
        else
            SpriteRenderer::Submit(list);
        return;
    }
    const Vector2 whole = sprite->worldSize();
    const Vector2 size{whole.x * sc.x, whole.y * sc.y};
    const Vector2 pivot = sprite->normalizedPivot();
    const RectF& r = sprite->rect;
    // Piece edges on whole texels: the backend hands SDL whole-pixel source rectangles, and a piece whose
    // source was rounded would be stretched a little differently from the whole picture (at 1366x768 a cell
    // is 42.7 texels). Neighbours round their shared edge alike, so no pixel is drawn twice; the cells'
    // margin is wider than the half texel an edge moves.
    const float d = sprite->texture->density > 0 ? sprite->texture->density : 1;
    auto texel = [d](float authored) { return std::round(authored * d) / d; };
    for (const RectF& p : *pieces) {
        // The pieces are the texture's; a sprite showing part of it draws the part of each piece it shows.
        const float x0 = std::max(texel(p.x), r.x), y0 = std::max(texel(p.y), r.y);
        const float x1 = std::min(texel(p.x + p.w), r.x + r.w), y1 = std::min(texel(p.y + p.h), r.y + r.h);
        if (x1 <= x0 || y1 <= y0) continue;
        // `uv`: the piece as fractions of the sprite's rectangle, y down. Each piece keeps the whole picture's
        // pivot (outside the piece, as a fraction of it), so it scales with the rest.
        const RectF uv{(x0 - r.x) / r.w, (y0 - r.y) / r.h, (x1 - x0) / r.w, (y1 - y0) / r.h};
        const float bottom = 1 - uv.y - uv.h;
        Quad q;
        q.space = Space::World;
        q.sprite = sprite;
        q.uv = uv;
        q.position = {pos.x, pos.y};
        q.size = {size.x * uv.w, size.y * uv.h};
        q.pivot = {(pivot.x - uv.x) / uv.w, (pivot.y - bottom) / uv.h};
        q.color = color;
        q.sortingOrder = sortingOrder;
        q.z = pos.z;
        q.subOrder = subOrder;
        q.blend = unblended ? BlendMode::None : BlendMode::Blend;
        list.Add(q);
    }
}

}  // namespace engine
