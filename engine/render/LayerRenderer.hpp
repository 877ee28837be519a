// A sprite renderer for the big layers of a scene, the pictures that span the whole view: a background that is
// opaque everywhere, or a frame that is empty but for its edges. Drawn as one plain sprite, either costs a
// whole screen of blended pixels a frame. Here:
//   opaque      the layer is drawn without blending (BlendMode::None): the same pixels, and the renderer never
//               reads what is under it. Only for pictures with no transparent pixel at all; a tint that is not
//               fully opaque blends as usual, and so does a raster whose edge falls inside a pixel.
//   cutToPixels the layer is drawn as the pieces of its picture that hold pixels (LayerPieces), so its empty
//               middle is never drawn. The pieces are found once per picture, from its own pixels. A layer
//               turned or mirrored is drawn whole (see Submit).
// Everything else (transform, tint, flips, sorting) is the SpriteRenderer's, so code that sets the sprite of a
// SpriteRenderer sets this one's the same way.
#pragma once

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.hpp"

struct SDL_Surface;

namespace engine {

class LayerRenderer : public SpriteRenderer {
public:
    bool opaque = false;
    bool cutToPixels = false;

    void Submit(DrawList& list) override;
};

namespace LayerPieces {
// Side of the grid's cells in authored pixels. 60 lands on whole pixels at every density the cache makes
// (quarters) and at 2/3 (a 1280x720 window), so pieces meet without a seam.
inline constexpr float kCell = 60;

// The pieces of a picture that hold its pixels: `rgba` is the picture rasterized at any size, standing for
// `authoredSize` authored pixels. The picture is cut into cells of `cell` authored pixels; a cell is kept when
// it, or a margin of one raster pixel around it, holds a pixel that is not fully transparent (drawing scales
// and filters, so a pixel's neighbours matter). Kept cells are joined into rectangles, runs along each row,
// then runs of consecutive rows with the same span. Rectangles are in authored pixels, y down from the
// picture's top-left, clipped to the picture; none when the picture is empty.
std::vector<RectF> FromPixels(const SDL_Surface* rgba, Vector2 authoredSize, float cell = kCell);

// The pieces of an SVG asset (a sprite's texture source), found from a raster at a quarter of its authored
// size and kept for the run. Null when the picture cannot be read or is not an SVG: the caller draws it whole.
const std::vector<RectF>* ForSvg(const std::string& source, Vector2 authoredSize);
}  // namespace LayerPieces

}  // namespace engine
