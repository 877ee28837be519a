/*
 * Writes drawing calls as text records and, separately, adds up frames, draws and covered pixels.
 * Without an open file the records and texture ids are skipped, but the totals still grow. A
 * texture's number comes from TextureId and is then passed to Copy or Geometry. Clip has to
 * precede the draws it bounds, since Cover reads the rectangle it stored.
 */
#include "engine/render/DrawStream.hpp"

#include <algorithm>

#include "engine/platform/Log.hpp"

namespace engine {

DrawStream::DrawStream(const std::string& path, int outputWidth, int outputHeight)
    : _width(outputWidth), _height(outputHeight) {
    if (path.empty()) return;  // counting only
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        Log("Render").error("{}: cannot write the draw stream", path);
        // An empty path also leaves _file null, so this flag tells a failed open from counting
        // only.
        _failed = true;
        return;
    }
    std::fprintf(_file, "lastline-draw-stream 1 %d %d\n", outputWidth, outputHeight);
}

DrawStream::~DrawStream() {
    if (_file) std::fclose(_file);
}

int DrawStream::TextureId(const void* native, int width, int height, int blend, int scale) {
    if (!_file) return -1;
    // Inserts only when the pointer is new, so later calls return the first id and write no second
    // tex record.
    auto [it, fresh] = _ids.try_emplace(native, _nextId);
    if (fresh) {
        ++_nextId;
        std::fprintf(_file, "tex %d %d %d %d %d\n", it->second, width, height, blend, scale);
    }
    return it->second;
}

void DrawStream::TextureBlend(const void* native, int blend) {
    if (auto it = _ids.find(native); it != _ids.end() && _file) std::fprintf(_file, "blend %d %d\n", it->second, blend);
}

void DrawStream::TextureDestroyed(const void* native) {
    auto it = _ids.find(native);
    if (it == _ids.end()) return;
    if (_file) std::fprintf(_file, "untex %d\n", it->second);
    // A later texture may be allocated at the same address; with the entry gone it gets a fresh id
    // and its own tex record.
    _ids.erase(it);
}

void DrawStream::Frame() {
    if (_file) std::fputs("frame\n", _file);
    ++_frames;
}

void DrawStream::Clip(const int* xywh) {
    _clipped = xywh != nullptr;
    if (!xywh) {
        if (_file) std::fputs("clip none\n", _file);
        return;
    }
    // Stored even without a file, because Cover needs it.
    for (int i = 0; i < 4; ++i)
        _clip[i] = static_cast<float>(xywh[i]);
    if (_file) std::fprintf(_file, "clip %d %d %d %d\n", xywh[0], xywh[1], xywh[2], xywh[3]);
}

void DrawStream::Cover(float x0, float y0, float x1, float y1) {
    float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(_width), cy1 = static_cast<float>(_height);
    if (_clipped) {
        cx0 = std::max(cx0, _clip[0]);
        cy0 = std::max(cy0, _clip[1]);
        cx1 = std::min(cx1, _clip[0] + _clip[2]);
        cy1 = std::min(cy1, _clip[1] + _clip[3]);
    }
    const float w = std::min(x1, cx1) - std::max(x0, cx0), h = std::min(y1, cy1) - std::max(y0, cy0);
    ++_draws;
    // Both sides are tested because two negative ones would multiply to a positive area. With an
    // output 100 wide and a clip at x 80, width 50, a rectangle from 90 to 120 counts 10 across.
    if (w > 0 && h > 0) _pixels += static_cast<double>(w) * h;
}

void DrawStream::Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (_file) std::fprintf(_file, "clear %d %d %d %d\n", r, g, b, a);
}

void DrawStream::Fill(float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend) {
    if (_file) std::fprintf(_file, "fill %g %g %g %g %d %d %d %d %d\n", x, y, w, h, r, g, b, a, blend);
    Cover(x, y, x + w, y + h);
}

void DrawStream::Copy(int texture, const int src[4], const float dst[4], double angle, float cx, float cy, int flip,
                      const uint8_t mod[4]) {
    if (_file)
        std::fprintf(_file, "copy %d %d %d %d %d %g %g %g %g %g %g %g %d %d %d %d %d\n", texture, src[0], src[1],
                     src[2], src[3], dst[0], dst[1], dst[2], dst[3], angle, cx, cy, flip, mod[0], mod[1], mod[2],
                     mod[3]);
    // The angle plays no part here: the unrotated rectangle is counted.
    Cover(dst[0], dst[1], dst[0] + dst[2], dst[1] + dst[3]);
}

void DrawStream::Geometry(int texture, int n, const float* v) {
    if (_file) std::fprintf(_file, "geom %d %d", texture, n);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < n; ++i) {
        const float* p = v + std::ptrdiff_t{8} * i;
        if (_file) std::fprintf(_file, " %g %g %g %g %g %g %g %g", p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
        // The first vertex seeds the box; starting from the zeros would stretch it to the origin.
        x0 = i ? std::min(x0, p[0]) : p[0];
        y0 = i ? std::min(y0, p[1]) : p[1];
        x1 = i ? std::max(x1, p[0]) : p[0];
        y1 = i ? std::max(y1, p[1]) : p[1];
    }
    if (_file) std::fputc('\n', _file);
    Cover(x0, y0, x1, y1);
}

void DrawStream::Present() {
    if (_file) std::fputs("present\n", _file);
}

}  // namespace engine
