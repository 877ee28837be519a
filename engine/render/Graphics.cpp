#include "engine/render/Graphics.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/text/FontCache.hpp"

namespace engine {

namespace {
Graphics* g_current = nullptr;
// A tenth of a 60 Hz frame; one large picture may overrun it (a full-view layer takes tens of milliseconds to
// rasterize on a cold start), a warm start maps and uploads several small ones within it.
constexpr double kWarmUpSecondsPerFrame = 0.0015;

// Renderers in enable order; a disabled one leaves a hole that the next frame closes, so disabling many
// renderers at a scene change stays linear.
struct Registry {
    std::vector<Renderer2D*> list;
    size_t live = 0;
    bool holes = false;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Graphics::Graphics(std::unique_ptr<RenderBackend> backend)
    : _backend(std::move(backend)), _textures(std::make_unique<TextureCache>(*_backend)) {
    assert(!g_current && "Only one Graphics may exist at a time");
    g_current = this;
    static uint64_t counter = 0;
    _serial = ++counter;
    OnResize();
}

Graphics::~Graphics() {
    _textures.reset();
    if (g_current == this) g_current = nullptr;
}

Graphics* Graphics::Current() {
    return g_current;
}

void Graphics::Register(Renderer2D& r) {
    auto& reg = registry();
    if (r._slot >= 0) return;
    r._slot = static_cast<int>(reg.list.size());
    reg.list.push_back(&r);
    ++reg.live;
}

void Graphics::Unregister(Renderer2D& r) {
    auto& reg = registry();
    if (r._slot < 0) return;
    reg.list[static_cast<size_t>(r._slot)] = nullptr;
    r._slot = -1;
    --reg.live;
    reg.holes = true;
}

size_t Graphics::rendererCount() {
    return registry().live;
}

void Graphics::Install(World& world) {
    world.hooks().animate = [] { Animator::UpdateAll(Time::deltaTime()); };
    world.hooks().render = [this] { RenderFrame(); };
}

void Graphics::OnResize() {
    Vector2 size = _backend->outputSize();
    Input::SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    // The 16:9 view is 10.8 units tall; its pixel height sets the density sprites are rasterized at.
    RectF vp = Camera::LetterboxRect(size);
    float ppu = vp.h * size.y / (2 * 5.4f);
    _textures->WantDensity(TextureCache::DensityFor(ppu));
}

void Graphics::Pass(const Camera* camera, RectF viewport) {
    auto& reg = registry();
    _list.BeginPass(camera, _backend->outputSize(), viewport);
    bool overlayPass = camera == nullptr;
    size_t n = reg.list.size();  // a renderer enabled while submitting waits for the next pass
    for (size_t i = 0; i < n; ++i) {
        Renderer2D* r = reg.list[i];
        if (r && r->overlay() == overlayPass) r->Submit(_list);
    }
    _stats.submitted += _list.submitted();
    _stats.culled += _list.culled();
    ++_stats.passes;
    _list.Flush(*_backend);
}

void Graphics::PlaceOnly() {
    auto& reg = registry();
    size_t n = reg.list.size();
    for (Camera* cam : _cameras) {
        if (cam->PixelRect(_backend->outputSize()).empty()) continue;
        for (size_t i = 0; i < n; ++i)
            if (Renderer2D* r = reg.list[i]; r && !r->overlay()) r->Place(cam);
    }
    for (size_t i = 0; i < n; ++i)
        if (Renderer2D* r = reg.list[i]; r && r->overlay()) r->Place(nullptr);
}

void Graphics::RenderFrame() {
    auto& reg = registry();
    if (reg.holes) {
        size_t w = 0;
        for (Renderer2D* r : reg.list)
            if (r) {
                r->_slot = static_cast<int>(w);
                reg.list[w++] = r;
            }
        reg.list.resize(w);
        reg.holes = false;
    }
    _stats = {};
    // Between frames no text drawer holds a font: sizes no longer asked for can close.
    FontCache::Sweep();
    const auto& cameras = Camera::AllCameras();
    _cameras.assign(cameras.begin(), cameras.end());
    if (!_drawing) {
        PlaceOnly();
        return;
    }
    Vector2 screen = _backend->outputSize();
    _backend->BeginFrame();
    for (Camera* cam : _cameras) {
        RectF vp = cam->PixelRect(screen);
        if (vp.empty()) continue;
        _backend->BeginPass(vp, cam->clearBackground ? cam->backgroundColor : Color::clear());
        Pass(cam, vp);
    }
    RectF whole{0, 0, screen.x, screen.y};
    _backend->BeginPass(whole, Color::clear());
    Pass(nullptr, whole);
    if (!_capturePath.empty()) {
        _captureResult = SaveScreenshot(_capturePath);
        _capturePath.clear();
    }
    _backend->EndFrame();
    // The frame is on screen: spend a little of what is left of it on pictures the scene has not shown yet.
    _textures->RealizeSome(kWarmUpSecondsPerFrame);
}

const Sprite* LoadSprite(std::string_view resourcePath) {
    Graphics* g = Graphics::Current();
    return g ? g->textures().GetSprite(resourcePath) : nullptr;
}

bool Graphics::SaveScreenshot(const std::string& path) {
    SDL_Surface* s = _backend->ReadPixels();
    if (!s) {
        Log("Render").error("{}: this renderer keeps no pixels to save", path);
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log("Render").error("{}: cannot write the screenshot: {}", path, SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
