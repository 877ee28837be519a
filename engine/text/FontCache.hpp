// Open fonts by (face, pixel size), shared by every text drawer. SDL2_ttf is started on first use and the
// cache lives for the process (Clear drops every font, for tests and a device reset).
//
// A size not asked for during kKeepFrames frames is closed at the next Sweep: a text that grows or shrinks on
// screen (a banner scaled in) asks for a font at every pixel size it passes through, and each open size holds
// some 350 KB of the font engine's tables and glyph caches. A Font pointer is good until the next Sweep.
#pragma once

#include <cstdint>

#include "engine/text/Font.hpp"

namespace engine {

class FontCache {
public:
    static constexpr uint64_t kKeepFrames = 120;
    // The font, or null when its file cannot be opened (logged once per face and size).
    static Font* Get(FontFace face, int pixelSize);
    // Once a frame, between frames (Graphics calls it): closes the sizes unused for kKeepFrames frames.
    static void Sweep();
    static void Clear();
    static size_t size();
};

}  // namespace engine
