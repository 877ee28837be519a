// svgpreview: look at sprites and rigs exactly as the game's rasterizer draws them.
//
//   svgpreview sprite IN.svg OUT.png [--scale PX_PER_UNIT]
//   svgpreview pose RIG.json OUT.png [--anims ANIMS.json] [--clip NAME] [--time T] [--frames N]
//                   [--item SLOT=FILE.svg]... [--show PART]... [--scale PX_PER_UNIT] [--marks]
//   svgpreview sheet OUT.png [--clip NAME] [--time T] [--columns N] [--scale PX_PER_UNIT] RIG.json...
//   svgpreview scene OUT.png [--scale PX_PER_UNIT] [--item SLOT=FILE.svg]... RIG.json@X,Y[@STATE[@T]]...
//
// `pose` with --frames N draws N moments of the clip side by side (a film strip, 0 … length). `sheet` puts
// several characters in a grid, each with its anims.json beside the rig when --clip names one of its states.
// `scene` places characters at world positions in the game camera's view (the wall edge x = -2.6 and the home's
// x = -6 marked), to judge sizes against the field.
// Parts the rig marks hidden (a throwing arm, a muzzle flash) are drawn only when --show names them.
// --marks draws the points (muzzle, gun holder…), the slots and the hit box. The scale is output pixels per
// world unit; 100 is 1080p.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "RigPose.hpp"

namespace {

using namespace svgpreview;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Command-line settings shared by the commands; each command reads the ones it needs and ignores
// the rest.
struct Options {
    std::vector<std::string> positional;
    std::string anims, clip;
    double time = 0, scale = 100;
    int frames = 1, columns = 5;
    bool marks = false;
    // Slot name to sprite file; naming a slot twice keeps the later file.
    std::map<std::string, fs::path> items;
    std::vector<std::string> show;
};

// One posed character ready to draw, in world units around its own origin.
struct Figure {
    std::vector<PosedSprite> sprites;
    std::vector<std::array<double, 2>> marks;  // world points to cross
    std::array<double, 4> box{0, 0, 0, 0};     // hit box (x0, y0, x1, y1), zero when absent
};

// A box that grows around the points added to it. It starts inside out, with the minimum above the
// maximum, so the first point sets all four sides.
struct Bounds {
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    void add(double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};

// Draws the SVG into a new surface that the caller must free; null when the file cannot be opened
// or drawn. The loader does not close the stream, so it is closed here on both outcomes.
SDL_Surface* rasterize(const fs::path& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, std::max(w, 1), std::max(h, 1));
    SDL_RWclose(rw);
    return s;
}

// Measures the posed sprites by sending the four corners of each viewBox through the world
// transform, which also covers rotated and mirrored parts. Sprites without a readable viewBox do
// not count.
Bounds figureBounds(const Figure& f, double ppu) {
    Bounds b;
    for (const PosedSprite& s : f.sprites) {
        const auto vb = readViewBox(s.file);
        if (!vb) continue;
        for (auto [cx, cy] : {std::array{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
            // Sprite pixels to sprite-local units: pivot at 0, y up.
            const double lx = (cx * (*vb)[2] - s.pivotPx[0]) / ppu, ly = -(cy * (*vb)[3] - s.pivotPx[1]) / ppu;
            const auto p = s.world.apply(lx, ly);
            b.add(p[0], p[1]);
        }
    }
    for (auto m : f.marks)
        b.add(m[0], m[1]);
    // Keeps the origin inside the cell, so the ground line is visible, and gives a figure with
    // nothing to draw finite bounds.
    b.add(0, 0);
    return b;
}

// Draws one figure with its world origin at canvas pixel (ox, oy).
void drawFigure(SDL_Renderer* r, const Figure& f, double ox, double oy, double scale, double ppu) {
    for (const PosedSprite& s : f.sprites) {
        const auto vb = readViewBox(s.file);
        if (!vb) {
            std::fprintf(stderr, "svgpreview: %s: no viewBox\n", s.file.string().c_str());
            continue;
        }
        const Affine& w = s.world;
        // Splits the matrix into what SDL can draw: a rotation, two lengths and a flip. The first
        // column gives the x scale and the angle; dividing the determinant by the x scale gives
        // the y scale with its sign. A part scaled by (-1, 1) yields sx = 1, sy = -1 and half a
        // turn, and a vertical flip turned by half a turn is the same picture as a horizontal
        // mirror.
        const double sx = std::hypot(w.a, w.b), det = w.a * w.d - w.b * w.c, sy = sx > 0 ? det / sx : 0;
        const double angle = std::atan2(w.b, w.a) * 180.0 / kPi;
        // Output pixels per sprite pixel: 2 when scale is 200 and ppu is 100.
        const double k = scale / ppu;
        // The SVG is drawn at its final size for this part, so the texture does not have to be
        // stretched afterwards.
        const int pw = static_cast<int>(std::lround((*vb)[2] * sx * k)),
                  ph = static_cast<int>(std::lround((*vb)[3] * std::fabs(sy) * k));
        // A part scaled down to nothing, as a clip may do to make it vanish, has no pixels to
        // draw.
        if (pw <= 0 || ph <= 0) continue;
        SDL_Surface* surf = rasterize(s.file, pw, ph);
        if (!surf) {
            std::fprintf(stderr, "svgpreview: %s: %s\n", s.file.string().c_str(), IMG_GetError());
            continue;
        }
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r, surf);
        SDL_FreeSurface(surf);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // Colour factors are clamped before conversion, so a product above 1 stays at 255 instead
        // of wrapping; 0.5 becomes 128.
        auto u8 = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        SDL_SetTextureColorMod(tex, u8(s.color[0]), u8(s.color[1]), u8(s.color[2]));
        SDL_SetTextureAlphaMod(tex, u8(s.color[3]));
        // The pivot in pixels of the scaled texture, measured from its top-left corner.
        double px = s.pivotPx[0] * sx * k, py = s.pivotPx[1] * std::fabs(sy) * k;
        const bool flip = sy < 0;
        if (flip) py = ph - py;  // the flip mirrors the texture about its own middle
        const auto origin = w.apply(0, 0);
        // Canvas y runs down while world y runs up, hence the minus. With ox = 300, oy = 500 and
        // scale 100, world (1, 2) lands on pixel (400, 300).
        const double cx = ox + origin[0] * scale, cy = oy - origin[1] * scale;
        // Placed so that the pivot falls exactly on (cx, cy), which is also the point the sprite
        // turns about.
        const SDL_FRect dst{static_cast<float>(cx - px), static_cast<float>(cy - py), static_cast<float>(pw),
                            static_cast<float>(ph)};
        const SDL_FPoint centre{static_cast<float>(px), static_cast<float>(py)};
        // SDL turns clockwise for positive angles and the rig counter-clockwise, so the sign
        // changes.
        SDL_RenderCopyExF(r, tex, nullptr, &dst, -angle, &centre, flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        SDL_DestroyTexture(tex);
    }
    // Marks and hit box come after the sprites so that they stay visible on top.
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    for (auto m : f.marks) {
        const float x = static_cast<float>(ox + m[0] * scale), y = static_cast<float>(oy - m[1] * scale);
        SDL_RenderDrawLineF(r, x - 6, y, x + 6, y);
        SDL_RenderDrawLineF(r, x, y - 6, x, y + 6);
    }
    // A box of zero width means there is none to draw.
    if (f.box[2] > f.box[0]) {
        SDL_SetRenderDrawColor(r, 0, 255, 255, 255);
        // The rectangle starts at its top edge on the canvas, which is the larger world y, box[3].
        const SDL_FRect box{static_cast<float>(ox + f.box[0] * scale), static_cast<float>(oy - f.box[3] * scale),
                            static_cast<float>((f.box[2] - f.box[0]) * scale),
                            static_cast<float>((f.box[3] - f.box[1]) * scale)};
        SDL_RenderDrawRectF(r, &box);
    }
}

// Lays figures out in a grid of equal cells, feet on a common line, and writes the PNG.
int render(const std::vector<Figure>& figures, int columns, double scale, double ppu, const std::string& out) {
    // One set of bounds for all figures gives every cell the same size and origin, so the
    // characters can be compared by height.
    Bounds all;
    for (const Figure& f : figures) {
        const Bounds b = figureBounds(f, ppu);
        all.add(b.x0, b.y0);
        all.add(b.x1, b.y1);
    }
    const double margin = 0.15;
    // For bounds from -1 to 1 at scale 100 the cell is 2.3 units or 230 pixels wide, margins
    // included.
    const int cellW = static_cast<int>(std::ceil((all.x1 - all.x0 + 2 * margin) * scale));
    const int cellH = static_cast<int>(std::ceil((all.y1 - all.y0 + 2 * margin) * scale));
    // Never more columns than figures, and never zero, since the next line divides by it. Seven
    // figures in five columns need (7 + 4) / 5 = 2 rows.
    const int cols = std::max(1, std::min(columns, static_cast<int>(figures.size())));
    const int rows = static_cast<int>((figures.size() + cols - 1) / cols);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, cellW * cols, cellH * rows, 32, SDL_PIXELFORMAT_RGBA32);
    // The software renderer draws straight into the canvas surface, so no window is needed. A
    // failed canvas and a failed renderer both end in the check below.
    SDL_Renderer* r = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    if (!r) {
        std::fprintf(stderr, "svgpreview: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 92, 96, 112, 255);  // a neutral dusk grey: outlines and glows both show on it
    SDL_RenderClear(r);
    for (size_t i = 0; i < figures.size(); ++i) {
        const int cx = static_cast<int>(i % cols) * cellW, cy = static_cast<int>(i / cols) * cellH;
        // Puts the leftmost and topmost bounds one margin in from the cell's edges. With x0 = -1,
        // y1 = 2 and scale 100 the origin is 115 pixels right of and 215 below the cell's corner.
        const double ox = cx + (margin - all.x0) * scale, oy = cy + (margin + all.y1) * scale;
        SDL_SetRenderDrawColor(r, 70, 72, 86, 255);
        // One pixel short on the right and bottom, which leaves a gap between the frames of
        // neighbouring cells.
        const SDL_Rect cell{cx, cy, cellW - 1, cellH - 1};
        SDL_RenderDrawRect(r, &cell);
        SDL_SetRenderDrawColor(r, 60, 62, 74, 255);
        // The ground line at world y = 0, drawn first so that the figure stands in front of it.
        SDL_RenderDrawLineF(r, static_cast<float>(cx), static_cast<float>(oy), static_cast<float>(cx + cellW),
                            static_cast<float>(oy));
        drawFigure(r, figures[i], ox, oy, scale, ppu);
    }
    // SDL may hold drawing commands back, so they are flushed before the canvas is read for the
    // PNG.
    SDL_RenderPresent(r);
    const int rc = IMG_SavePNG(canvas, out.c_str()) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "svgpreview: %s: %s\n", out.c_str(), IMG_GetError());
    // The renderer goes first because it still refers to the canvas.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(canvas);
    return rc;
}

// Draws figures at world positions in the game camera's view (x -9.6…9.6, y -5.4…5.4), lower figures in front
// as the game sorts them (depth follows height).
int renderScene(std::vector<std::pair<Figure, std::array<double, 2>>> placed, double scale, const std::string& out) {
    const int w = static_cast<int>(19.2 * scale), h = static_cast<int>(10.8 * scale);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    if (!r) {
        std::fprintf(stderr, "svgpreview: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 92, 96, 112, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 70, 72, 86, 255);
    for (int x = -9; x <= 9; ++x) {  // one line per world unit, the wall's front edge and the spawn line brighter
        // Adding 9.6 moves the view's left edge to pixel 0; at scale 100 the line for x = -2.6
        // falls on pixel 700.
        const float sx = static_cast<float>((x + 9.6) * scale);
        SDL_RenderDrawLineF(r, sx, 0, sx, static_cast<float>(h));
    }
    SDL_SetRenderDrawColor(r, 242, 193, 78, 255);
    for (double x : {-2.6, -6.0}) {
        const float sx = static_cast<float>((x + 9.6) * scale);
        SDL_RenderDrawLineF(r, sx, 0, sx, static_cast<float>(h));
    }
    // Higher figures are drawn first so that lower ones cover them; equal heights keep their order
    // on the command line.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.second[1] > b.second[1]; });
    for (const auto& [figure, at] : placed)
        drawFigure(r, figure, (at[0] + 9.6) * scale, (5.4 - at[1]) * scale, scale, 100);
    SDL_RenderPresent(r);
    const int rc = IMG_SavePNG(canvas, out.c_str()) == 0 ? 0 : 1;
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(canvas);
    return rc;
}

// Poses the rig and, when marks are wanted, adds the points, slots and hit box. Without --marks
// the last two members stay empty and nothing extra is drawn.
Figure posedFigure(const Rig& rig, const Clip* clip, double t, const Options& o) {
    Figure f;
    f.sprites = pose(rig, clip, t, o.items, o.show);
    if (o.marks) {
        // Asked for separately because the sprite list leaves out hidden and bare parts, while a
        // point may belong to either.
        const std::vector<Affine> world = partTransforms(rig, clip, t);
        auto mark = [&](const std::string& part, std::array<double, 2> p) {
            const int i = rig.indexOf(part);
            // A point or slot whose part is not in the rig gets no mark.
            if (i >= 0) f.marks.push_back(world[static_cast<size_t>(i)].apply(p[0], p[1]));
        };
        for (const auto& [name, pt] : rig.points)
            mark(pt.first, pt.second);
        for (const RigSlot& s : rig.slots)
            mark(s.part, s.position);
        // From centre and size to corners: centre (0, 1) with size 0.8 by 2 gives (-0.4, 0) to
        // (0.4, 2). The clip does not move it.
        f.box = {rig.hitbox[0] - rig.hitbox[2] / 2, rig.hitbox[1] - rig.hitbox[3] / 2,
                 rig.hitbox[0] + rig.hitbox[2] / 2, rig.hitbox[1] + rig.hitbox[3] / 2};
    }
    return f;
}

// Returns the exit code for a wrong command line, so callers can write `return usage()`.
int usage() {
    std::fputs(
        "usage: svgpreview sprite IN.svg OUT.png [--scale S]\n"
        "       svgpreview pose RIG.json OUT.png [--anims FILE] [--clip NAME] [--time T] [--frames N]\n"
        "                       [--item SLOT=FILE.svg]... [--show PART]... [--scale S] [--marks]\n"
        "       svgpreview sheet OUT.png [--clip NAME] [--time T] [--columns N] [--scale S] RIG.json...\n"
        "       svgpreview scene OUT.png [--scale S] [--item SLOT=FILE.svg]... RIG.json@X,Y[@STATE[@T]]...\n",
        stderr);
    return 2;
}

}  // namespace

// Reads all options first, in any order around the file names, then runs the command. Exits with 0
// when the PNG was written, 1 when loading or drawing failed, and 2 when the command line is
// wrong.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument as this option's value and moves i past it, so the loop
        // does not read it again.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "svgpreview: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        // Counts go through max(1, ...) because atoi gives 0 for text that is no number, and zero
        // frames or columns could not be laid out. An unknown option falls through to the
        // positional arguments, where `sprite` and `pose` then reject the count.
        if (a == "--scale")
            o.scale = std::atof(next().c_str());
        else if (a == "--anims")
            o.anims = next();
        else if (a == "--clip")
            o.clip = next();
        else if (a == "--time")
            o.time = std::atof(next().c_str());
        else if (a == "--frames")
            o.frames = std::max(1, std::atoi(next().c_str()));
        else if (a == "--columns")
            o.columns = std::max(1, std::atoi(next().c_str()));
        else if (a == "--marks")
            o.marks = true;
        else if (a == "--show")
            o.show.push_back(next());
        else if (a == "--item") {
            const std::string v = next();
            // Splits at the first equals sign, so the file name may contain others.
            const auto eq = v.find('=');
            if (eq == std::string::npos) return usage();
            o.items[v.substr(0, eq)] = v.substr(eq + 1);
        } else
            o.positional.push_back(a);
    }
    try {
        if (command == "sprite" && o.positional.size() == 2) {
            const fs::path in = o.positional[0];
            const auto vb = readViewBox(in);
            if (!vb) {
                std::fprintf(stderr, "svgpreview: %s: no viewBox\n", in.string().c_str());
                return 1;
            }
            Figure f;
            // The sprite stands unrotated with its SVG origin at the world origin: a viewBox of
            // -32 -64 64 64 gives the pivot (32, 64).
            f.sprites.push_back(PosedSprite{in, Affine{}, {-(*vb)[0], -(*vb)[1]}, {1, 1, 1, 1}, 0});
            return render({f}, 1, o.scale, 100, o.positional[1]);
        }
        if (command == "pose" && o.positional.size() == 2) {
            const Rig rig = loadRig(o.positional[0]);
            const fs::path animsFile = o.anims.empty() ? rig.folder / "anims.json" : fs::path(o.anims);
            // Declared outside the check below because `clip` points into this map and is used
            // until the last frame is posed.
            std::map<std::string, Clip> clips;
            if (!o.clip.empty()) clips = loadClips(animsFile);
            const Clip* clip = nullptr;
            if (!o.clip.empty()) {
                auto it = clips.find(o.clip);
                if (it == clips.end()) {
                    std::fprintf(stderr, "svgpreview: %s: no state %s\n", animsFile.string().c_str(), o.clip.c_str());
                    return 1;
                }
                clip = &it->second;
            }
            std::vector<Figure> figures;
            for (int k = 0; k < o.frames; ++k) {
                double t = o.time;
                // A film strip ignores --time. Four frames of a one-second loop fall at 0, 0.25,
                // 0.5 and 0.75, since the end would repeat the start; without looping they fall at
                // 0, 1/3, 2/3 and 1. With at least two frames the divisor cannot be zero.
                if (clip && o.frames > 1) t = clip->length * k / (o.frames - (clip->loop ? 0 : 1));
                figures.push_back(posedFigure(rig, clip, t, o));
            }
            // As many columns as frames, so the strip is a single row.
            return render(figures, o.frames, o.scale, rig.pixelsPerUnit, o.positional[1]);
        }
        if (command == "scene" && o.positional.size() >= 2) {
            // Each figure: RIG.json@X,Y[@STATE[@T]]
            std::vector<std::pair<Figure, std::array<double, 2>>> placed;
            for (size_t i = 1; i < o.positional.size(); ++i) {
                std::vector<std::string> f;
                std::string item;
                // The extra @ closes the last piece, so RIG.json@1,2 splits into the file and
                // "1,2" without a special case after the loop.
                for (char c : o.positional[i] + "@") {
                    if (c == '@')
                        f.push_back(item), item.clear();
                    else
                        item += c;
                }
                double x = 0, y = 0;
                if (f.size() < 2 || std::sscanf(f[1].c_str(), "%lf,%lf", &x, &y) != 2) return usage();
                const Rig rig = loadRig(f[0]);
                std::map<std::string, Clip> clips;
                const Clip* clip = nullptr;
                if (f.size() >= 3) {
                    clips = loadClips(rig.folder / "anims.json");
                    auto it = clips.find(f[2]);
                    // A state the file does not have leaves the clip null, and the figure is drawn
                    // in its rest pose.
                    if (it != clips.end()) clip = &it->second;
                }
                // The figure keeps copies of what it needs, so the rig and clips of this round may
                // go out of scope.
                placed.push_back({posedFigure(rig, clip, f.size() >= 4 ? std::atof(f[3].c_str()) : 0.0, o), {x, y}});
            }
            return renderScene(std::move(placed), o.scale, o.positional[0]);
        }
        if (command == "sheet" && o.positional.size() >= 2) {
            std::vector<Figure> figures;
            for (size_t i = 1; i < o.positional.size(); ++i) {
                const Rig rig = loadRig(o.positional[i]);
                std::map<std::string, Clip> clips;
                // A character without an animation file, or without the named state, still gets
                // its cell, in the rest pose.
                if (!o.clip.empty() && fs::exists(rig.folder / "anims.json"))
                    clips = loadClips(rig.folder / "anims.json");
                auto it = clips.find(o.clip);
                figures.push_back(posedFigure(rig, it == clips.end() ? nullptr : &it->second, o.time, o));
            }
            return render(figures, o.columns, o.scale, 100, o.positional[0]);
        }
    } catch (const std::exception& e) {
        // Loader errors end up here, so one bad file stops the whole run before any PNG is
        // written.
        std::fprintf(stderr, "svgpreview: %s\n", e.what());
        return 1;
    }
    // Reached when the command is unknown or has the wrong number of file arguments.
    return usage();
}
