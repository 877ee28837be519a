// Frames written for a person to look at (not compared with a golden image): the picture tests of level play
// draw a scene, write it as PNG under a folder next to the test binary, and check that it shows a busy picture.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "support/TempDir.hpp"

namespace testing_support {

// Writes `frame` (any pixel format; not freed) to `path` as PNG and returns how many distinct colours it has
// on a 6-px grid, at 4 bits a channel: a field with characters and effects on it has many, an empty or
// single-colour one a few. Returns 0 when the frame is missing or the file cannot be written (a test failure).
inline size_t WriteReviewFrame(SDL_Surface* frame, const std::string& path) {
    EXPECT_NE(frame, nullptr) << path;
    if (!frame) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<uint32_t> colours;
    const auto* px = static_cast<const uint32_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; y += 6)
        for (int x = 0; x < rgba->w; x += 6)
            colours.insert(px[y * (rgba->pitch / 4) + x] & 0xF0F0F0F0u);
    const bool written = IMG_SavePNG(rgba, path.c_str()) == 0;
    EXPECT_TRUE(written) << path;
    SDL_FreeSurface(rgba);
    return written ? colours.size() : 0;
}

// A 1280x720 software view of a test world that draws only the frames a test asks for, written under `folder`
// beside the test binary. Rasterized sprites go to a temporary disk cache of its own.
class ReviewCamera {
public:
    explicit ReviewCamera(const std::string& folder) : _outDir(std::filesystem::current_path() / folder) {}

    void Open(engine::World& world) {
        _graphics = std::make_unique<engine::Graphics>(engine::SdlRenderBackend::ForSurface(1280, 720));
        _graphics->textures().SetDiskCacheDir(_rasterCache.path().string());
        _graphics->OnResize();
        _graphics->Install(world);
        _render = world.hooks().render;
        world.hooks().render = nullptr;  // only the frames looked at are drawn
        std::filesystem::create_directories(_outDir);
    }
    void Close() { _graphics.reset(); }

    // Runs `step` (one frame of the world) with drawing on and returns the frame (the caller frees it), for a
    // comparison with a golden image.
    SDL_Surface* Capture(engine::World& world, const std::function<void()>& step) {
        world.hooks().render = _render;
        step();
        world.hooks().render = nullptr;
        return _graphics->ReadPixels();
    }

    // Runs `step` (one frame of the world) with drawing on, writes the frame as "<name>.png" and checks that it
    // shows a busy field: at least `minSubmitted` things drawn and more than a dozen colours.
    void Picture(engine::World& world, const std::function<void()>& step, const std::string& name, int minSubmitted) {
        world.hooks().render = _render;
        step();
        world.hooks().render = nullptr;
        EXPECT_GE(_graphics->lastFrame().submitted, minSubmitted) << name;
        SDL_Surface* frame = _graphics->ReadPixels();
        EXPECT_GT(WriteReviewFrame(frame, (_outDir / (name + ".png")).string()), 12u) << name;
        SDL_FreeSurface(frame);
    }

private:
    std::filesystem::path _outDir;
    engine::testing::TempDir _rasterCache;
    std::unique_ptr<engine::Graphics> _graphics;
    std::function<void()> _render;
};

}  // namespace testing_support
