// Turns a string into pixels: wraps it into lines that fit a width, aligns the lines left, centred or right,
// and renders them with SDL2_ttf into one 32-bit surface, white with the glyph coverage in alpha. Drawers tint
// the white at draw time (texture colour and alpha modulation), so a colour change or a fade never
// rasterizes again; the cache key is therefore (text, face, pixel size, wrap width, line alignment).
//
// Results are cached with least-recently-used eviction. A pointer returned by Render stays valid until the
// entry is evicted, which never happens to an entry used in the current or the previous frame.
//
// The cache keeps what layout needs (size, line count, serial) for every text, but its pixels only until a
// drawer has them: a drawer that uploads a text's pixels into a texture lets them go (DropPixels), and Pixels
// renders them again, the same to the byte, when they are needed once more (a device reset took the texture,
// a spare texture is refilled for a text not drawn lately). So a text on screen is held once, in its texture.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Font.hpp"
#include "engine/text/TextAnchor.hpp"

namespace engine {

struct TextStyle {
    FontFace face = FontFace::Regular;
    int pixelSize = 24;
    int wrapWidth = 0;  // pixels; 0 = never wrap (only '\n' breaks lines)
    HorizontalAlign align = HorizontalAlign::Left;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool operator==(const TextStyle&) const = default;
};

struct RenderedText {
    int width = 0, height = 0;  // pixels of the block; 0 for empty text or when the font is missing
    int lineCount = 0;
    uint64_t serial = 0;  // changes whenever the pixels do; drawers key their textures on it
    // Whether the text has a picture to draw (not empty, its font found, its block made).
    bool drawable() const { return width > 0 && height > 0; }

private:
    friend class TextRasterizer;
    friend struct RenderedTextPixels;
    SDL_Surface* pixels = nullptr;  // until a drawer has them; made again by Pixels
    const void* key = nullptr;      // the cache's key of this text, to render it again
};

class TextRasterizer {
public:
    // Splits `utf8` into lines no wider than `wrapWidth` pixels (0: no limit), breaking at spaces and at '\n';
    // a word wider than the limit is broken between characters.
    static std::vector<std::string> WrapLines(const Font& font, std::string_view utf8, int wrapWidth);
    // The same into `lines`, whose first N strings (N returned) are the lines; the list and its strings keep
    // their room for the next call (what a drawer measuring every frame uses).
    static size_t WrapLines(const Font& font, std::string_view utf8, int wrapWidth, std::vector<std::string>& lines);

    static const RenderedText& Render(std::string_view utf8, const TextStyle& style);
    // The pixels of a text Render returned (white, coverage in alpha, ARGB8888), rendered again if they were
    // let go; owned by the cache, valid until DropPixels or the entry's eviction. Null when not drawable.
    static SDL_Surface* Pixels(const RenderedText& text);
    // Lets the pixels go once a drawer has copied them (into a texture); layout stays.
    static void DropPixels(const RenderedText& text);
    // Texts whose pixels the cache holds now, and their bytes.
    static size_t heldPixelCount();
    static size_t heldPixelBytes();

    // Marks the start of a frame: entries used since the last call are safe from eviction.
    static void NextFrame();
    static void Clear();
    static size_t cachedCount();
    static void SetCapacity(size_t entries);  // default 512
};

}  // namespace engine
