// A label: UTF-8 text in the element's rect, DejaVu Sans at `fontSize` canvas units, bold or normal,
// aligned in one of nine places, wrapped at the rect's width unless told not to. Not a raycast target by
// default, so labels never steal taps from the button they sit on.
#pragma once

#include <string>

#include "engine/text/Font.hpp"
#include "engine/text/TextAnchor.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 36;
    FontFace fontStyle = FontFace::Regular;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rect's width
    float lineSpacing = 1;

    void Draw(UiDrawContext& ctx, const CanvasRect& rect) const override;
};

}  // namespace engine
