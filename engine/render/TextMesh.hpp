// Text in the world (damage numbers, labels over objects), drawn in the shared draw queue like a sprite. The
// text is rasterized by the text module (SDL2_ttf, DejaVu) at the pixel size the display shows it at, white,
// and tinted by `color` when drawn, so fading a damage number never rasterizes it again. Its texture is the one
// every drawer of the same raster shares (TextTextures).
#pragma once

#include <string>

#include "engine/render/DrawList.hpp"
#include "engine/text/Font.hpp"
#include "engine/text/TextAnchor.hpp"

namespace engine {

class TextMesh : public Renderer2D {
public:
    std::string text;
    float characterSize = 0.35f;  // world height of one line
    FontFace face = FontFace::Bold;
    TextAnchor anchor = TextAnchor::MiddleCenter;         // where the transform's origin sits on the block
    HorizontalAlign alignment = HorizontalAlign::Center;  // lines against each other
    Color color = Color::white();

    void Submit(DrawList& list) override;

    // World size of the block as last drawn (0 before the first draw).
    Vector2 size() const { return _size; }

private:
    Vector2 _size;
};

}  // namespace engine
