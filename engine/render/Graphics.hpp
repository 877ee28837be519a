// The renderer of the running game: one backend, its texture cache, the registered Renderer2Ds and the frame's
// draw queue. The app creates one and installs it into the World's render hook; tests make their own. There is
// at most one at a time (Graphics::Current()).
//
// A frame: clear the whole output to black (the bars), then for each enabled camera in depth order a pass over
// its letterboxed viewport (background fill, every world renderer submits, the queue is sorted, culled and
// drawn), then one overlay pass over the whole window for screen-space canvases.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawList.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

class World;

class Graphics {
public:
    explicit Graphics(std::unique_ptr<RenderBackend> backend);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* Current();
    // Unique for the run: tells a Graphics from a later one made at the same address (textures kept by
    // drawers belong to the Graphics that made them).
    uint64_t serial() const { return _serial; }

    RenderBackend& backend() { return *_backend; }
    TextureCache& textures() { return *_textures; }
    Vector2 screenSize() const { return _backend->outputSize(); }

    // Sets the World's animate hook (every Animator, on scaled time) and its render hook (RenderFrame).
    void Install(World& world);
    // Draws one frame: every camera pass, then the overlay pass. While drawing is off, only places what layout
    // needs (see SetDrawing).
    void RenderFrame();
    // Whether frames are drawn (on by default). A headless run without a capture turns it off, and one with a
    // capture leaves it off until the captured frame: nothing is submitted, sorted or drawn, no text is
    // rasterized, but every canvas is still placed as its pass would place it (a camera-space canvas follows
    // its camera), so hit tests and positions read from the UI are those of a drawn frame.
    void SetDrawing(bool on) { _drawing = on; }
    bool drawing() const { return _drawing; }
    // The frame just drawn as an RGBA surface (caller frees); null without pixels.
    SDL_Surface* ReadPixels() { return _backend->ReadPixels(); }
    // Writes the last frame as PNG; false (logged) when the backend has no pixels or the write fails. With a
    // window, call CaptureNextFrame instead: a presented back buffer cannot be read reliably.
    bool SaveScreenshot(const std::string& path);
    // The next RenderFrame writes its picture to `path` (PNG) just before presenting it.
    void CaptureNextFrame(std::string path) { _capturePath = std::move(path); }
    // Result of the last capture: none yet, or whether the file was written.
    std::optional<bool> captureResult() const { return _captureResult; }

    // The output changed size (window resize): updates the sprite density to what the 16:9 view needs.
    void OnResize();

    // Statistics of the last frame.
    struct FrameStats {
        int passes = 0, submitted = 0, culled = 0;
    };
    const FrameStats& lastFrame() const { return _stats; }

    // Used by Renderer2D. The list of renderers is process-wide, so renderers enabled before a Graphics exists
    // (or across a test's Graphics) are drawn as soon as one does.
    static void Register(Renderer2D& r);
    static void Unregister(Renderer2D& r);
    static size_t rendererCount();

private:
    void Pass(const Camera* camera, RectF viewport);
    void PlaceOnly();

    std::unique_ptr<RenderBackend> _backend;
    std::unique_ptr<TextureCache> _textures;
    DrawList _list;
    uint64_t _serial = 0;
    std::string _capturePath;
    std::optional<bool> _captureResult;
    FrameStats _stats;
    bool _drawing = true;
    std::vector<Camera*> _cameras;  // this frame's passes, kept for its capacity
};

}  // namespace engine
