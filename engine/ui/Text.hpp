// A label: UTF-8 text in the element's rect, DejaVu Sans at `fontSize` canvas units, bold or normal,
// aligned in one of nine places, wrapped at the rect's width unless told not to. With bestFit the size
// shrinks (down to minFontSize) until the text fits the rect. A shadow colour with alpha draws the text
// once more behind itself, offset, for labels over busy pictures. Not a raycast target by default, so labels
// never steal taps from the button they sit on.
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
    bool bestFit = false;
    int minFontSize = 10;
    Color shadowColor = Color::clear();
    Vector2 shadowOffset{3, -3};  // canvas units

    // The font size the text is drawn at in a rect of this size (fontSize, or smaller with bestFit).
    int FittedSize(const CanvasRect& rect) const;
    // Width and height the text takes at fontSize, in canvas units (one line per '\n', no wrapping).
    Vector2 PreferredSize() const;

    void Draw(UiDrawContext& ctx, const CanvasRect& rect) const override;

private:
    bool Fits(int size, const CanvasRect& rect) const;
    // bestFit is measured once per change of text, size or rect.
    mutable std::string _fitText;
    mutable CanvasRect _fitRect;
    mutable int _fitFor = -1, _fitSize = 0;
};

}  // namespace engine
