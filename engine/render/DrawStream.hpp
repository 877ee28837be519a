// What the frames hand SDL's renderer, written down in order, for the windowed benchmark (bench/window/):
// bench/startup/replay_draws replays the file with plain SDL calls and textures of the same sizes, so the
// game's frame time can be set beside the least that drawing the same pictures costs.
//
// The file is text, one record a line:
//   lastline-draw-stream 1 <output width> <output height>
//   tex <id> <width> <height> <blend> <scale>     a texture, before its first use (blend: SDL_BlendMode value,
//                                                 scale: SDL_ScaleMode value)
//   blend <id> <blend>                            a texture's blend mode changed
//   untex <id>                                    a texture was destroyed (its id is not used again)
//   frame                                         a frame begins
//   clip none | clip <x> <y> <w> <h>              SDL_RenderSetClipRect
//   clear <r> <g> <b> <a>                         SDL_RenderClear in that colour
//   fill <x> <y> <w> <h> <r> <g> <b> <a> <blend>  SDL_RenderFillRectF
//   copy <id> <src x y w h> <dst x y w h> <angle> <centre x y> <flip> <r g b a>
//                                                 SDL_RenderCopyExF with those colour and alpha mods
//   geom <id or -1> <n> then n times <x y r g b a u v>
//                                                 SDL_RenderGeometry of n vertices (no indices)
//   present                                       SDL_RenderPresent
//
// While recording it also counts, per frame, the draws (copy, fill, geom) and the pixels they cover: the sum
// of their destination rectangles (a triangle list: its bounding box) clipped to the clip rectangle and the
// output. The replay program counts the same way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace engine {

class DrawStream {
public:
    // Opens `path` for writing; ok() is false (logged) when it cannot. An empty path only counts.
    DrawStream(const std::string& path, int outputWidth, int outputHeight);
    ~DrawStream();
    DrawStream(const DrawStream&) = delete;
    DrawStream& operator=(const DrawStream&) = delete;
    bool ok() const { return !_failed; }
    bool writing() const { return _file != nullptr; }

    // Frames are written only while recording is on (a benchmark's stretch, not the frames that lead to it).
    void SetRecording(bool on) { _recording = on; }
    bool recording() const { return _recording; }

    // The id of a native texture, declared in the file on first use. blend and scale are SDL's values.
    int TextureId(const void* native, int width, int height, int blend, int scale);
    void TextureBlend(const void* native, int blend);
    void TextureDestroyed(const void* native);

    void Frame();
    void Clip(const int* xywh);  // null: none
    void Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void Fill(float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend);
    void Copy(int texture, const int src[4], const float dst[4], double angle, float cx, float cy, int flip,
              const uint8_t mod[4]);
    // `xyrgbauv`: n vertices of 8 values each (colours 0-255).
    void Geometry(int texture, int n, const float* xyrgbauv);
    void Present();

    // Totals over the recorded frames.
    int64_t frames() const { return _frames; }
    int64_t draws() const { return _draws; }
    double pixels() const { return _pixels; }

private:
    void Cover(float x0, float y0, float x1, float y1);

    std::FILE* _file = nullptr;
    bool _failed = false;
    bool _recording = false;
    int _width = 0, _height = 0;
    bool _clipped = false;
    float _clip[4] = {};
    std::unordered_map<const void*, int> _ids;
    int _nextId = 0;
    int64_t _frames = 0, _draws = 0;
    double _pixels = 0;
};

}  // namespace engine
