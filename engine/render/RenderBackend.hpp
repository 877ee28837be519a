// The seam between the draw queue and whatever puts pixels somewhere. The queue hands a backend finished
// screen-space work (rectangles in window pixels, angles, source rectangles), so a backend only translates.
//   SdlRenderBackend   SDL's renderer: accelerated into a window, or SDL's software renderer into a surface
//   NullRenderBackend  draws nothing (headless runs, most tests)
//   RecordingBackend   counts what it is given (benchmarks, queue tests)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/DrawStream.hpp"
#include "engine/render/Texture.hpp"

struct SDL_Surface;
struct SDL_Rect;
struct SDL_Vertex;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// How a quad's pixels meet what is under them. Blend mixes by the picture's alpha; None writes the picture as
// it is, which gives the same pixels for a picture that is opaque everywhere it is drawn, and spares the
// renderer reading what is under it (a full-view background is a whole screen of such reads).
enum class BlendMode { Blend, None };

// One textured (or flat) rectangle in window pixels, y down, ready for SDL_RenderCopyEx.
struct ScreenQuad {
    const Texture* texture = nullptr;  // null: a flat rectangle of `color`
    RectF source;                      // texture pixels
    RectF dest;                        // window pixels, before rotation
    Vector2 center;                    // rotation centre, relative to dest's top-left
    float angle = 0;                   // degrees clockwise on screen (SDL's sense)
    bool flipX = false, flipY = false;
    Color color = Color::white();  // tint, multiplied with the texture
    const RectF* clip = nullptr;   // window pixels; null: the pass's viewport only
    BlendMode blend = BlendMode::Blend;
};

// A triangle list in window pixels (lines, fills that are not rectangles).
struct ScreenVertex {
    Vector2 position;
    Color color = Color::white();
    Vector2 uv;
};

enum class BackendKind { Accelerated, Software, Null, Recording };

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual BackendKind kind() const = 0;
    // Whether sprites need real pixels (the null and recording backends only need sizes).
    virtual bool wantsPixels() const = 0;
    // Size of the output in pixels.
    virtual Vector2 outputSize() const = 0;

    // Native texture from an RGBA surface; null when the backend keeps none.
    virtual void* CreateTexture(SDL_Surface* rgba) = 0;
    virtual void DestroyTexture(void* native) = 0;
    // New pixels for a native texture of the surface's size; false when the backend cannot (the caller then
    // makes the texture again).
    virtual bool UpdateTexture(void* /*native*/, SDL_Surface* /*rgba*/) { return false; }
    // A w x h texture whose pixels are filled in rectangles (TextureAtlas pages), drawn as CreateTexture's are;
    // null when the backend keeps none. Its pixels are undefined until filled.
    virtual void* CreatePageTexture(int /*w*/, int /*h*/) { return nullptr; }
    // New pixels for the rectangle of a native texture at (x, y) of the surface's size.
    virtual bool UpdateTextureRect(void* /*native*/, int /*x*/, int /*y*/, SDL_Surface* /*rgba*/) { return false; }

    virtual void BeginFrame() = 0;  // clears the whole output to black
    // Restricts drawing to `viewport` (window pixels) and fills it with `background` (alpha 0: no fill).
    virtual void BeginPass(const RectF& viewport, Color background) = 0;
    virtual void DrawQuad(const ScreenQuad& q) = 0;
    virtual void DrawTriangles(const Texture* texture, const ScreenVertex* vertices, int count, const RectF* clip) = 0;
    virtual void EndFrame() = 0;  // presents (window) or finishes (surface)

    // The last finished frame as an RGBA surface the caller frees; null when the backend has no pixels.
    virtual SDL_Surface* ReadPixels() { return nullptr; }
    // The SDL renderer behind it, if any (the UI's text module creates its textures there).
    virtual SDL_Renderer* sdlRenderer() const { return nullptr; }
};

class NullRenderBackend : public RenderBackend {
public:
    explicit NullRenderBackend(Vector2 size = {1920, 1080}) : _size(size) {}
    BackendKind kind() const override { return BackendKind::Null; }
    bool wantsPixels() const override { return false; }
    Vector2 outputSize() const override { return _size; }
    void SetOutputSize(Vector2 size) { _size = size; }
    void* CreateTexture(SDL_Surface*) override { return nullptr; }
    void DestroyTexture(void*) override {}
    void BeginFrame() override {}
    void BeginPass(const RectF&, Color) override {}
    void DrawQuad(const ScreenQuad&) override {}
    void DrawTriangles(const Texture*, const ScreenVertex*, int, const RectF*) override {}
    void EndFrame() override {}

private:
    Vector2 _size;
};

// Counts and optionally keeps what it is given, so tests can read back the order of a frame.
class RecordingBackend : public RenderBackend {
public:
    explicit RecordingBackend(Vector2 size = {1920, 1080}, bool keep = false) : _size(size), _keep(keep) {}
    BackendKind kind() const override { return BackendKind::Recording; }
    bool wantsPixels() const override { return false; }
    Vector2 outputSize() const override { return _size; }
    void SetOutputSize(Vector2 size) { _size = size; }
    void* CreateTexture(SDL_Surface*) override { return nullptr; }
    void DestroyTexture(void*) override {}
    void BeginFrame() override {
        quads = triangles = passes = 0;
        recorded.clear();
        passViewports.clear();
        sequence.clear();
    }
    void BeginPass(const RectF& viewport, Color) override {
        ++passes;
        if (_keep) passViewports.push_back(viewport);
    }
    void DrawQuad(const ScreenQuad& q) override {
        ++quads;
        if (_keep) {
            recorded.push_back(q);
            sequence += 'q';
        }
    }
    void DrawTriangles(const Texture*, const ScreenVertex*, int count, const RectF*) override {
        triangles += count / 3;
        if (_keep) sequence += 't';
    }
    void EndFrame() override { ++frames; }

    int quads = 0, triangles = 0, passes = 0, frames = 0;
    std::vector<ScreenQuad> recorded;  // with keep = true; clip pointers are not kept
    std::vector<RectF> passViewports;
    std::string sequence;  // with keep = true: 'q' per quad, 't' per triangle batch, in drawing order

private:
    Vector2 _size;
    bool _keep;
};

// SDL's 2D renderer. ForWindow uses the accelerated renderer (vsync where offered) and falls back to SDL's
// software renderer for the window; ForSurface draws with SDL's software renderer into an owned RGBA surface
// (screenshots without a window, golden images).
class SdlRenderBackend : public RenderBackend {
public:
    static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, bool vsync);
    static std::unique_ptr<SdlRenderBackend> ForSurface(int width, int height);
    ~SdlRenderBackend() override;

    BackendKind kind() const override { return _surface ? BackendKind::Software : BackendKind::Accelerated; }
    bool wantsPixels() const override { return true; }
    Vector2 outputSize() const override;
    void* CreateTexture(SDL_Surface* rgba) override;
    void DestroyTexture(void* native) override;
    bool UpdateTexture(void* native, SDL_Surface* rgba) override;
    void* CreatePageTexture(int w, int h) override;
    bool UpdateTextureRect(void* native, int x, int y, SDL_Surface* rgba) override;
    void BeginFrame() override;
    void BeginPass(const RectF& viewport, Color background) override;
    void DrawQuad(const ScreenQuad& q) override;
    void DrawTriangles(const Texture* texture, const ScreenVertex* vertices, int count, const RectF* clip) override;
    void EndFrame() override;
    SDL_Surface* ReadPixels() override;
    SDL_Renderer* sdlRenderer() const override { return _renderer; }
    bool vsync() const { return _vsync; }
    bool software() const { return _softwareWindow || _surface; }
    // Writes what is handed to SDL into `stream` while it records (the windowed benchmark); null stops.
    void RecordTo(DrawStream* stream) { _stream = stream; }

private:
    SdlRenderBackend() = default;
    void ApplyClip(const RectF* clip);
    void SetClip(const SDL_Rect* r);
    int StreamId(SDL_Texture* tex);
    void SetDrawBlend(int mode);  // an SDL_BlendMode, set on the renderer only when it changes
    bool recording() const { return _stream && _stream->recording(); }

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  // ForSurface only
    SDL_Window* _window = nullptr;
    bool _vsync = false;
    bool _softwareWindow = false;
    RectF _viewport;
    const RectF* _currentClip = nullptr;
    RectF _currentClipValue;
    bool _clipSet = false;
    std::vector<SDL_Vertex> _vertices;
    int _drawBlend = -1;  // the renderer's draw blend mode (flat fills and untextured triangles)
    uint32_t _pageFormat = 0;  // the format SDL_CreateTextureFromSurface picks for an RGBA picture; 0: not yet
    DrawStream* _stream = nullptr;
};

}  // namespace engine
