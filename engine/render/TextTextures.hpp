// Textures of rasterized text, shared by every drawer (world texts and the UI): one per raster of the text
// module (RenderedText::serial), made on first use and released some frames after its last. A hundred damage
// numbers showing "-218" draw one texture, and a number whose value changes takes the texture that value has
// already. A text not drawn lately takes a spare texture (one whose text has not been drawn for 120 frames), of
// its size if one is, and has its pixels replaced; a texture is made only when none is spare.
//
// No copy of the pixels is kept, here or in the text module, which lets a text's raster go once its texture has
// it: after a device reset, or when a text not drawn lately takes a spare texture, the text module renders the
// raster again (the same pixels) for the texture, the frame after the cache reports the reset.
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
    // Textures drawn lately (one per raster), and the spare ones kept for new texts.
    static size_t count();
    static size_t spareCount();
};

}  // namespace engine
