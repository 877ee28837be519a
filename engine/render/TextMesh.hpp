// Text in the world (damage numbers, labels over objects), drawn in the shared draw queue like a sprite. The
// text is rasterized by the text module (SDL2_ttf, DejaVu) at the pixel size the display shows it at, white,
// and tinted by `color` when drawn, so fading a damage number never rasterizes it again.
#pragma once

#include <string>

#include "engine/render/DrawList.hpp"
#include "engine/text/Font.hpp"
#include "engine/text/TextAnchor.hpp"

namespace engine {

class Texture;

class TextMesh : public Renderer2D {
public:
    std::string text;
    float characterSize = 0.35f;  // world height of one line
    FontFace face = FontFace::Bold;
    TextAnchor anchor = TextAnchor::MiddleCenter;         // where the transform's origin sits on the block
    HorizontalAlign alignment = HorizontalAlign::Center;  // lines against each other
    Color color = Color::white();

    void Submit(DrawList& list) override;
    void OnDestroy() override;

    // World size of the block as last drawn (0 before the first draw).
    Vector2 size() const { return _size; }

private:
    void ReleaseTexture();
    Texture* _texture = nullptr;
    uint64_t _owner = 0;  // serial of the Graphics that made _texture
    uint64_t _serial = 0;
    Vector2 _size;
};

}  // namespace engine
