#include <SDL.h>

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/platform/Log.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {

namespace {
Uint8 To8(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}
SDL_Rect ToRect(const RectF& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
RectF Intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, bool vsync) {
#if defined(__GLIBC__)
    // A software OpenGL (Mesa's llvmpipe) takes a few megabytes of small buffers from the heap for every frame
    // it draws and gives them back at the end. glibc hands the free top of the heap back to the system as soon
    // as more than its trim threshold (128 KB at first) lies there, so the next frame faulted all of it in
    // again: a thousand page faults a frame in the busiest waves, a third of the main thread's time there.
    // With up to 16 MB of free heap kept, the busiest frames fault no more than a plain SDL program drawing
    // the same (8 MB was not enough); the peak resident set grows by about a megabyte.
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->_window = window;
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    b->_renderer = SDL_CreateRenderer(window, -1, flags);
    if (!b->_renderer) {
        Log("Render").warn("no accelerated renderer ({}); using SDL's software renderer", SDL_GetError());
        b->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        b->_softwareWindow = true;
    }
    if (!b->_renderer) {
        Log("Render").error("cannot create a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(b->_renderer, &info);
    b->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (info.flags & SDL_RENDERER_SOFTWARE) b->_softwareWindow = true;
    Log("Render").info("renderer '{}'{}", info.name ? info.name : "?", b->_vsync ? " with vsync" : "");
    SDL_SetRenderDrawBlendMode(b->_renderer, SDL_BLENDMODE_BLEND);
    b->_drawBlend = SDL_BLENDMODE_BLEND;
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForSurface(int width, int height) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->_surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!b->_surface) {
        Log("Render").error("cannot create a {}x{} surface: {}", width, height, SDL_GetError());
        return nullptr;
    }
    b->_renderer = SDL_CreateSoftwareRenderer(b->_surface);
    if (!b->_renderer) {
        Log("Render").error("cannot create the software renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->_renderer, SDL_BLENDMODE_BLEND);
    b->_drawBlend = SDL_BLENDMODE_BLEND;
    return b;
}

SdlRenderBackend::~SdlRenderBackend() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

Vector2 SdlRenderBackend::outputSize() const {
    if (_surface) return {static_cast<float>(_surface->w), static_cast<float>(_surface->h)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void* SdlRenderBackend::CreateTexture(SDL_Surface* rgba) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, rgba);
    if (!t) {
        Log("Render").error("cannot create a {}x{} texture: {}", rgba->w, rgba->h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Sprites are drawn scaled and turned; linear filtering keeps their outlines smooth.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

bool SdlRenderBackend::UpdateTexture(void* native, SDL_Surface* rgba) {
    int w = 0, h = 0;
    if (!native || !rgba || SDL_QueryTexture(static_cast<SDL_Texture*>(native), nullptr, nullptr, &w, &h) != 0 ||
        w != rgba->w || h != rgba->h)
        return false;
    return UpdateTextureRect(native, 0, 0, rgba);
}

void* SdlRenderBackend::CreatePageTexture(int w, int h) {
    if (_pageFormat == 0) {
        // A page holds the pixels of RGBA pictures that would otherwise each have had a texture of their own:
        // in the format those would have had, so that they are drawn exactly as they would have been.
        SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* t = probe ? SDL_CreateTextureFromSurface(_renderer, probe) : nullptr;
        if (t) SDL_QueryTexture(t, &_pageFormat, nullptr, nullptr, nullptr);
        if (t) SDL_DestroyTexture(t);
        if (probe) SDL_FreeSurface(probe);
        if (_pageFormat == 0) return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(_renderer, _pageFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log("Render").warn("cannot create a {}x{} page texture: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

bool SdlRenderBackend::UpdateTextureRect(void* native, int x, int y, SDL_Surface* rgba) {
    auto* t = static_cast<SDL_Texture*>(native);
    Uint32 format = 0;
    if (!t || !rgba || SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) != 0) return false;
    const SDL_Rect r{x, y, rgba->w, rgba->h};
    // SDL_CreateTextureFromSurface picked the renderer's format; the new pixels go in that one, as they would have.
    if (rgba->format->format == format) return SDL_UpdateTexture(t, &r, rgba->pixels, rgba->pitch) == 0;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, format, 0);
    if (!converted) return false;
    const bool ok = SDL_UpdateTexture(t, &r, converted->pixels, converted->pitch) == 0;
    SDL_FreeSurface(converted);
    return ok;
}

void SdlRenderBackend::DestroyTexture(void* native) {
    if (!native) return;
    if (_stream) _stream->TextureDestroyed(native);
    SDL_DestroyTexture(static_cast<SDL_Texture*>(native));
}

void SdlRenderBackend::SetClip(const SDL_Rect* r) {
    SDL_RenderSetClipRect(_renderer, r);
    if (recording()) {
        const int xywh[4] = {r ? r->x : 0, r ? r->y : 0, r ? r->w : 0, r ? r->h : 0};
        _stream->Clip(r ? xywh : nullptr);
    }
}

void SdlRenderBackend::BeginFrame() {
    if (recording()) _stream->Frame();
    SetClip(nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    if (recording()) _stream->Clear(0, 0, 0, 255);
}

// The whole frame is drawn in window coordinates; a pass's viewport is a clip rectangle rather than an SDL
// viewport, so every item keeps absolute coordinates and a scroll view's clip composes by intersection.
void SdlRenderBackend::BeginPass(const RectF& viewport, Color background) {
    _viewport = viewport;
    SDL_Rect r = ToRect(viewport);
    // A pass over the whole output needs no clip (a scissor test costs some renderers on every draw).
    Vector2 out = outputSize();
    bool whole = r.x <= 0 && r.y <= 0 && r.x + r.w >= static_cast<int>(out.x) && r.y + r.h >= static_cast<int>(out.y);
    SetClip(whole ? nullptr : &r);
    _currentClip = nullptr;
    _clipSet = false;
    if (whole && background.a >= 1) {
        // An opaque background over the whole output is a clear, not a rectangle blended over the black one.
        SDL_SetRenderDrawColor(_renderer, To8(background.r), To8(background.g), To8(background.b), 255);
        SDL_RenderClear(_renderer);
        if (recording()) _stream->Clear(To8(background.r), To8(background.g), To8(background.b), 255);
    } else if (background.a > 0) {
        SetDrawBlend(SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, To8(background.r), To8(background.g), To8(background.b), To8(background.a));
        SDL_RenderFillRect(_renderer, &r);
        if (recording())
            _stream->Fill(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                          static_cast<float>(r.h), To8(background.r), To8(background.g), To8(background.b),
                          To8(background.a), SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderBackend::ApplyClip(const RectF* clip) {
    if (!clip && !_clipSet) return;
    if (clip && _clipSet && *clip == _currentClipValue) return;
    SDL_Rect r = ToRect(clip ? Intersect(*clip, _viewport) : _viewport);
    if (clip && r.w == 0) r = {0, 0, 0, 0};
    SetClip(&r);
    _clipSet = clip != nullptr;
    if (clip) _currentClipValue = *clip;
}

void SdlRenderBackend::DrawQuad(const ScreenQuad& q) {
    ApplyClip(q.clip);
    SDL_FRect dst{q.dest.x, q.dest.y, q.dest.w, q.dest.h};
    if (software() && q.angle == 0) {
        // SDL's software renderer cuts an unturned rectangle's position and size to whole pixels separately, so
        // an edge that should sit on a pixel boundary can land one short (a layer ending at the picture's bottom
        // leaves its last row empty). Rounding both edges keeps every edge where it belongs.
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
    }
    if (!q.texture || !q.texture->native) {
        if (q.texture) return;  // a texture that failed to upload draws nothing rather than a block
        SDL_SetRenderDrawColor(_renderer, To8(q.color.r), To8(q.color.g), To8(q.color.b), To8(q.color.a));
        const SDL_BlendMode blend = q.blend == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        SetDrawBlend(blend);
        if (q.angle == 0) {
            SDL_RenderFillRectF(_renderer, &dst);
            if (recording())
                _stream->Fill(dst.x, dst.y, dst.w, dst.h, To8(q.color.r), To8(q.color.g), To8(q.color.b),
                              To8(q.color.a), blend);
            return;
        }
        // A turned flat rectangle: two triangles.
        float rad = q.angle * kDegToRad, c = std::cos(rad), s = std::sin(rad);
        Vector2 o{q.dest.x + q.center.x, q.dest.y + q.center.y};
        SDL_Vertex v[4];
        const float cx[4] = {0, q.dest.w, q.dest.w, 0}, cy[4] = {0, 0, q.dest.h, q.dest.h};
        SDL_Color col{To8(q.color.r), To8(q.color.g), To8(q.color.b), To8(q.color.a)};
        for (int i = 0; i < 4; ++i) {
            float lx = cx[i] - q.center.x, ly = cy[i] - q.center.y;
            v[i].position = {o.x + lx * c - ly * s, o.y + lx * s + ly * c};
            v[i].color = col;
            v[i].tex_coord = {0, 0};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        // The stream's triangles carry no blend mode of their own: the replay draws them blended.
        SetDrawBlend(SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, nullptr, v, 4, idx, 6);
        if (recording()) {
            float xyrgbauv[6 * 8];
            for (int i = 0; i < 6; ++i) {
                const SDL_Vertex& p = v[idx[i]];
                const float one[8] = {p.position.x,
                                      p.position.y,
                                      float(p.color.r),
                                      float(p.color.g),
                                      float(p.color.b),
                                      float(p.color.a),
                                      0,
                                      0};
                std::copy(one, one + 8, xyrgbauv + std::ptrdiff_t{8} * i);
            }
            _stream->Geometry(-1, 6, xyrgbauv);
        }
        return;
    }
    auto* tex = static_cast<SDL_Texture*>(q.texture->native);
    // The blend mode belongs to the texture in SDL; it changes only when a picture is drawn both ways.
    const SDL_BlendMode blend = q.blend == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_BlendMode current = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &current);
    if (current != blend) {
        SDL_SetTextureBlendMode(tex, blend);
        if (recording()) _stream->TextureBlend(tex, blend);
    }
    SDL_SetTextureColorMod(tex, To8(q.color.r), To8(q.color.g), To8(q.color.b));
    SDL_SetTextureAlphaMod(tex, To8(q.color.a));
    SDL_Rect src{static_cast<int>(std::lround(q.source.x)) + q.texture->nativeX,
                 static_cast<int>(std::lround(q.source.y)) + q.texture->nativeY,
                 static_cast<int>(std::lround(q.source.w)), static_cast<int>(std::lround(q.source.h))};
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_FPoint center{q.center.x, q.center.y};
    SDL_RenderCopyExF(_renderer, tex, &src, &dst, q.angle, &center, static_cast<SDL_RendererFlip>(flip));
    if (recording()) {
        const int id = StreamId(tex);
        const int s4[4] = {src.x, src.y, src.w, src.h};
        const float d4[4] = {dst.x, dst.y, dst.w, dst.h};
        const uint8_t mod[4] = {To8(q.color.r), To8(q.color.g), To8(q.color.b), To8(q.color.a)};
        _stream->Copy(id, s4, d4, q.angle, center.x, center.y, flip, mod);
    }
}

void SdlRenderBackend::DrawTriangles(const Texture* texture, const ScreenVertex* vertices, int count,
                                     const RectF* clip) {
    if (count < 3) return;
    ApplyClip(clip);
    _vertices.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ScreenVertex& s = vertices[i];
        _vertices[static_cast<size_t>(i)] = {{s.position.x, s.position.y},
                                             {To8(s.color.r), To8(s.color.g), To8(s.color.b), To8(s.color.a)},
                                             {s.uv.x, s.uv.y}};
    }
    SDL_Texture* tex = texture ? static_cast<SDL_Texture*>(texture->native) : nullptr;
    if (tex && texture->sharedNative) {
        // The coordinates span the held pixels (0..1, the draw list keeps strips inside them); in a page those
        // are one rectangle of it.
        int pw = 1, ph = 1;
        SDL_QueryTexture(tex, nullptr, nullptr, &pw, &ph);
        const bool whole = texture->held.whole();
        const float sx = static_cast<float>(whole ? texture->width : texture->held.w) / static_cast<float>(pw);
        const float sy = static_cast<float>(whole ? texture->height : texture->held.h) / static_cast<float>(ph);
        const float ox = static_cast<float>(texture->nativeX) / static_cast<float>(pw);
        const float oy = static_cast<float>(texture->nativeY) / static_cast<float>(ph);
        for (SDL_Vertex& v : _vertices)
            v.tex_coord = {ox + v.tex_coord.x * sx, oy + v.tex_coord.y * sy};
    }
    if (!tex) SetDrawBlend(SDL_BLENDMODE_BLEND);
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(_renderer, tex, _vertices.data(), count, nullptr, 0);
    if (recording()) {
        std::vector<float> xyrgbauv;
        for (const SDL_Vertex& v : _vertices)
            xyrgbauv.insert(xyrgbauv.end(), {v.position.x, v.position.y, float(v.color.r), float(v.color.g),
                                             float(v.color.b), float(v.color.a), v.tex_coord.x, v.tex_coord.y});
        _stream->Geometry(tex ? StreamId(tex) : -1, count, xyrgbauv.data());
    }
}

void SdlRenderBackend::SetDrawBlend(int mode) {
    if (mode == _drawBlend) return;
    SDL_SetRenderDrawBlendMode(_renderer, static_cast<SDL_BlendMode>(mode));
    _drawBlend = mode;
}

int SdlRenderBackend::StreamId(SDL_Texture* tex) {
    if (!_stream->writing()) return -1;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(tex, &blend);
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(tex, &scale);
    return _stream->TextureId(tex, w, h, static_cast<int>(blend), static_cast<int>(scale));
}

void SdlRenderBackend::EndFrame() {
    SDL_RenderPresent(_renderer);
    if (recording()) _stream->Present();
}

SDL_Surface* SdlRenderBackend::ReadPixels() {
    Vector2 size = outputSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (_surface) {
        SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(_surface, nullptr, out, nullptr);
        return out;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        Log("Render").error("cannot read the frame back: {}", SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace engine
