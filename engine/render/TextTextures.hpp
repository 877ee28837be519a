// Textures of rasterized text, shared by every drawer (world texts and the UI): one per raster of the text
// module (RenderedText::serial), made on first use and released some frames after its last. A hundred damage
// numbers showing "-218" draw one texture, and a number whose value changes takes the texture that value has
// already; a new one is made only for a text not drawn lately.
//
// No copy of the pixels is kept: after a device reset the textures are made again from the text module's
// rasters (or rasterized again), the frame after the cache reports the reset.
#pragma once

#include <cstddef>

namespace engine {

class Texture;
struct RenderedText;

class TextTextures {
public:
    // The texture of `text` in the current Graphics; null without a Graphics, for an empty raster, or when the
    // texture cannot be made.
    static const Texture* For(const RenderedText& text);
    // Drops every text texture (the current Graphics is about to be replaced).
    static void Forget();
    static size_t count();
};

}  // namespace engine
