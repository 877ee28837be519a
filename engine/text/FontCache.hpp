// Open fonts by (face, pixel size), shared by every text drawer. SDL2_ttf is started on first use and the
// cache lives for the process (Clear drops every font, for tests and a device reset).
#pragma once

#include "engine/text/Font.hpp"

namespace engine {

class FontCache {
public:
    // The font, or null when its file cannot be opened (logged once per face and size).
    static Font* Get(FontFace face, int pixelSize);
    static void Clear();
    static size_t size();
};

}  // namespace engine
