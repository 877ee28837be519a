// Frames written for a person to look at (not compared with a golden image): the picture tests of level play
// draw a scene, write it as PNG under a folder next to the test binary, and check that it shows a busy picture.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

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

}  // namespace testing_support
