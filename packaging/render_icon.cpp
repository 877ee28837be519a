// Renders the launcher icon's SVG to a square PNG at one size, for the hicolor icon theme:
//   lastline_render_icon <icon.svg> <size> <out.png>
// Built for the machine that builds (it runs at build time) and used by the install rules only.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <icon.svg> <size> <out.png>\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 4096) {
        std::fprintf(stderr, "%s: size %s out of range (8...4096)\n", argv[1], argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "%s: cannot open: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* raster = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!raster) {
        std::fprintf(stderr, "%s: cannot rasterize: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // The theme wants exactly size x size; an SVG that is not square still fills a square canvas, centred.
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(square, nullptr, SDL_MapRGBA(square->format, 0, 0, 0, 0));
    SDL_SetSurfaceBlendMode(raster, SDL_BLENDMODE_NONE);
    SDL_Rect dst{(size - raster->w) / 2, (size - raster->h) / 2, raster->w, raster->h};
    SDL_BlitSurface(raster, nullptr, square, &dst);
    SDL_FreeSurface(raster);
    const int rc = IMG_SavePNG(square, argv[3]);
    SDL_FreeSurface(square);
    if (rc != 0) {
        std::fprintf(stderr, "%s: cannot write: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
