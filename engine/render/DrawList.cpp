#include "engine/render/DrawList.hpp"

#include "engine/render/TextureCache.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

// ---------------------------------------------------------------------------
// passes

void DrawList::BeginPass(const Camera* camera, Vector2 screenSize, RectF viewport) {
    _camera = camera;
    _screen = screenSize;
    _viewport = viewport;
    _submitted = _culled = 0;
    _items.clear();
    _quads.clear();
    _quadClip.clear();
    _clips.clear();
    _lines.clear();
    _vertices.clear();
    _late.clear();
    if (camera) {
        _ppu = camera->PixelsPerUnit(screenSize);
        _view = camera->WorldView(screenSize);
        Vector3 p = camera->transform().position();
        _camPos = {p.x, p.y};
    } else {
        _ppu = 0;
        _view = {};
        _camPos = {};
    }
}

Vector2 DrawList::ToScreen(Vector2 w) const {
    return {_viewport.x + _viewport.w / 2 + (w.x - _camPos.x) * _ppu,
            _viewport.y + _viewport.h / 2 - (w.y - _camPos.y) * _ppu};
}

bool DrawList::Cull(const RectF& worldBounds) {
    ++_submitted;
    if (worldBounds.Overlaps(_view)) return false;
    ++_culled;
    return true;
}

// ---------------------------------------------------------------------------
// submission

namespace {
// The part `uv` of a sprite's rectangle in its texture's pixels.
RectF SourceOf(const Sprite& sprite, const RectF& uv) {
    RectF src = sprite.sourceRect();
    return {src.x + uv.x * src.w, src.y + uv.y * src.h, uv.w * src.w, uv.h * src.h};
}
}  // namespace

void DrawList::PushQuad(ScreenQuad q, const RectF* clipValue, int order, float z, int sub) {
    _items.push_back(Item{order, z, sub, static_cast<uint32_t>(_quads.size()), false});
    _quads.push_back(q);
    if (clipValue) {
        _quadClip.push_back(static_cast<int>(_clips.size()));
        _clips.push_back(*clipValue);
    } else {
        _quadClip.push_back(-1);
    }
}

void DrawList::Add(const Quad& q) {
    float w = std::fabs(q.size.x), h = std::fabs(q.size.y);
    if (w <= 0 || h <= 0) return;
    bool world = q.space == Space::World;
    if (world && !_camera) return;  // world items have no place in the overlay pass

    if (world) {
        // Axis-aligned bounds of the turned rectangle, for culling.
        float cx = (0.5f - q.pivot.x) * w, cy = (0.5f - q.pivot.y) * h;
        float ex = w / 2, ey = h / 2;
        if (q.rotation != 0) {
            float rad = q.rotation * kDegToRad;
            float c = std::cos(rad), s = std::sin(rad);
            float rx = cx * c - cy * s, ry = cx * s + cy * c;
            cx = rx;
            cy = ry;
            float ac = std::fabs(c), as = std::fabs(s);
            float nx = ac * ex + as * ey, ny = as * ex + ac * ey;
            ex = nx;
            ey = ny;
        }
        RectF bounds{q.position.x + cx - ex, q.position.y + cy - ey, 2 * ex, 2 * ey};
        if (q.clip && !q.clip->Overlaps(bounds)) {
            ++_submitted;
            ++_culled;
            return;
        }
        if (Cull(bounds)) return;
    } else {
        ++_submitted;
    }

    float scale = world ? _ppu : 1.0f;
    Vector2 p = world ? ToScreen(q.position) : q.position;
    float W = w * scale, H = h * scale;
    ScreenQuad s;
    s.texture = q.sprite ? q.sprite->texture : q.texture;
    if (q.sprite) {
        s.source = SourceOf(*q.sprite, q.uv);
        if (s.texture && s.texture->pendingIn) _late.push_back({static_cast<uint32_t>(_quads.size()), q.sprite, q.uv});
    } else if (q.texture) {
        s.source = q.source.empty()
                       ? RectF{0, 0, static_cast<float>(q.texture->width), static_cast<float>(q.texture->height)}
                       : q.source;
    }
    s.center = {q.pivot.x * W, (1 - q.pivot.y) * H};
    s.dest = {p.x - s.center.x, p.y - s.center.y, W, H};
    s.angle = -q.rotation;
    s.flipX = q.flipX;
    s.flipY = q.flipY;
    s.color = q.color;
    s.blend = q.blend == BlendMode::None && q.color.a >= 1 ? BlendMode::None : BlendMode::Blend;
    // A trimmed picture draws only the box it holds (one still pending is narrowed once it is made).
    if (q.sprite && s.texture && !s.texture->pendingIn &&
        !NarrowToHeld(*s.texture, s.source, s.dest, s.center, s.flipX, s.flipY))
        return;

    RectF clipPx;
    const RectF* clip = nullptr;
    if (q.clip) {
        if (world) {
            Vector2 a = ToScreen({q.clip->x, q.clip->y + q.clip->h});
            Vector2 b = ToScreen({q.clip->x + q.clip->w, q.clip->y});
            clipPx = {a.x, a.y, b.x - a.x, b.y - a.y};
        } else {
            clipPx = *q.clip;
        }
        clip = &clipPx;
    }
    PushQuad(s, clip, q.sortingOrder, q.z, q.subOrder);
}

void DrawList::AddSprite(const Sprite& sprite, Vector3 position, float rotation, Vector2 scale, Color color,
                         int sortingOrder, bool flipX, bool flipY, int subOrder, BlendMode blend) {
    Vector2 size = sprite.worldSize();
    Vector2 pivot = sprite.normalizedPivot();
    // A negative scale mirrors like a flip; both mirror about the pivot, so a turned character stays on its feet.
    if (scale.x < 0) flipX = !flipX;
    if (scale.y < 0) flipY = !flipY;
    if (flipX) pivot.x = 1 - pivot.x;
    if (flipY) pivot.y = 1 - pivot.y;
    Quad q;
    q.space = Space::World;
    q.sprite = &sprite;
    q.position = {position.x, position.y};
    q.size = {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
    q.pivot = pivot;
    q.rotation = rotation;
    q.flipX = flipX;
    q.flipY = flipY;
    q.color = color;
    q.sortingOrder = sortingOrder;
    q.z = position.z;
    q.subOrder = subOrder;
    q.blend = blend;
    Add(q);
}

void DrawList::Add(const Polyline& line) {
    if (!_camera || !line.points || line.points->size() < 2 || line.width <= 0) return;
    const auto& pts = *line.points;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vector3& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    float hw = line.width / 2;
    if (Cull({minX - hw, minY - hw, maxX - minX + line.width, maxY - minY + line.width})) return;

    // A strip stretches its whole picture along each segment. Of a trimmed one only the box it holds has
    // pixels, so each segment's quad is narrowed to where that box lands (along the segment and across it) and
    // maps (0..1) onto the held pixels: nothing outside them is sampled, which a picture packed with others
    // into a page needs. It needs its pixels (and box) now.
    if (line.texture && line.texture->pendingIn) line.texture->pendingIn->Realize(*line.texture);
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;  // the held box as fractions of the picture, along and across
    if (const Texture* t = line.texture; t && !t->held.whole() && t->width > 0 && t->height > 0) {
        const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
        s0 = static_cast<float>(t->held.x) / w;
        s1 = static_cast<float>(t->held.x + t->held.w) / w;
        t0 = static_cast<float>(t->held.y) / h;
        t1 = static_cast<float>(t->held.y + t->held.h) / h;
    }
    uint32_t first = static_cast<uint32_t>(_vertices.size());
    float halfPx = hw * _ppu;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector2 a = ToScreen(pts[i]), b = ToScreen(pts[i + 1]);
        Vector2 d = (b - a).normalized();
        if (d == Vector2{}) continue;
        // Segments reach half the width past an inner joint, so a bend has no notch; the strip's own ends stay
        // where the points are.
        if (i > 0) a -= d * halfPx;
        if (i + 2 < pts.size()) b += d * halfPx;
        Vector2 n{-d.y * halfPx, d.x * halfPx};
        // The picture's top edge runs along a + n, its bottom along a - n.
        const Vector2 along = b - a;
        const Vector2 p0 = a + along * s0, p1 = a + along * s1;
        const Vector2 n0 = n * (1 - 2 * t0), n1 = n * (1 - 2 * t1);
        ScreenVertex c0{p0 + n0, line.color, {0, 0}}, c1{p1 + n0, line.color, {1, 0}};
        ScreenVertex c2{p1 + n1, line.color, {1, 1}}, c3{p0 + n1, line.color, {0, 1}};
        _vertices.insert(_vertices.end(), {c0, c1, c2, c0, c2, c3});
    }
    uint32_t count = static_cast<uint32_t>(_vertices.size()) - first;
    if (count == 0) return;
    _items.push_back(Item{line.sortingOrder, line.z, line.subOrder, static_cast<uint32_t>(_lines.size()), true});
    _lines.push_back(LineItem{line.texture, {}, first, count});
}

// ---------------------------------------------------------------------------
// drawing

namespace {
// z as an unsigned key that sorts the larger z first (-0 and +0 are the same z).
uint32_t DescendingKey(float z) {
    if (z == 0.0f) z = 0.0f;
    uint32_t u;
    std::memcpy(&u, &z, sizeof u);
    const uint32_t ascending = (u & 0x80000000u) ? ~u : (u | 0x80000000u);
    return ~ascending;
}
}  // namespace

// Sorting order first, then the larger z, then the sub-order, then submission. Each item becomes one 64-bit key
// (the order's rank among this pass's orders, z, the sub-order, the item's index), all distinct, so a plain
// sort of integers gives the order a stable sort with the four-way comparison gave, several times quicker. A
// pass beyond what the key holds (more than 64 orders, sub-orders beyond +-512, more than 65536 items) falls
// back to the comparison.
void DrawList::Sort() {
    const size_t n = _items.size();
    _sorted.resize(n);
    _orders.clear();
    bool packable = n <= 65536;
    for (const Item& it : _items) {
        if (it.sub < -512 || it.sub > 511) packable = false;
        if (_orders.empty() || _orders.back() != it.order)
            if (std::find(_orders.begin(), _orders.end(), it.order) == _orders.end()) _orders.push_back(it.order);
    }
    if (!packable || _orders.size() > 64) {
        for (size_t i = 0; i < n; ++i)
            _sorted[i] = static_cast<uint32_t>(i);
        std::stable_sort(_sorted.begin(), _sorted.end(), [this](uint32_t x, uint32_t y) {
            const Item& a = _items[x];
            const Item& b = _items[y];
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            return a.sub < b.sub;
        });
        return;
    }
    std::sort(_orders.begin(), _orders.end());
    _keys.resize(n);
    int lastOrder = 0;
    uint64_t rank = 0;
    for (size_t i = 0; i < n; ++i) {
        const Item& it = _items[i];
        if (i == 0 || it.order != lastOrder) {
            lastOrder = it.order;
            rank = static_cast<uint64_t>(std::lower_bound(_orders.begin(), _orders.end(), lastOrder) - _orders.begin());
        }
        _keys[i] = (rank << 58) | (static_cast<uint64_t>(DescendingKey(it.z)) << 26) |
                   (static_cast<uint64_t>(it.sub + 512) << 16) | static_cast<uint64_t>(i);
    }
    std::sort(_keys.begin(), _keys.end());
    for (size_t i = 0; i < n; ++i)
        _sorted[i] = static_cast<uint32_t>(_keys[i] & 0xffff);
}

void DrawList::Flush(RenderBackend& backend) {
    Sort();
    RealizePending();
    for (uint32_t k : _sorted) {
        const Item& it = _items[k];
        if (it.line) {
            const LineItem& l = _lines[it.index];
            backend.DrawTriangles(l.texture, _vertices.data() + l.first, static_cast<int>(l.count), nullptr);
        } else {
            ScreenQuad& q = _quads[it.index];
            int c = _quadClip[it.index];
            q.clip = c >= 0 ? &_clips[static_cast<size_t>(c)] : nullptr;
            backend.DrawQuad(q);
        }
    }
}

// A picture still pending gets its pixels now that it is drawn for the first time; when a frame brings several,
// they are rasterized side by side first. The rasterizer may make a picture a pixel larger than its pending size
// said, so sprites drawn from one take their source rectangle again.
void DrawList::RealizePending() {
    _pending.clear();
    for (uint32_t k : _sorted) {
        const Item& it = _items[k];
        const Texture* t = it.line ? _lines[it.index].texture : _quads[it.index].texture;
        if (t && t->pendingIn) _pending.push_back(t);
    }
    if (_pending.empty()) return;
    if (_pending.size() > 1) _pending.front()->pendingIn->Prepare(_pending);
    for (const Texture* t : _pending)
        if (t->pendingIn) t->pendingIn->Realize(*t);
    for (const LateSource& l : _late) {
        ScreenQuad& q = _quads[l.quad];
        q.source = SourceOf(*l.sprite, l.uv);
        if (q.texture && !NarrowToHeld(*q.texture, q.source, q.dest, q.center, q.flipX, q.flipY)) q.dest.w = 0;
    }
}

// ---------------------------------------------------------------------------
// Renderer2D registration

void Renderer2D::OnEnable() {
    Graphics::Register(*this);
    OnRendererEnable();
}

void Renderer2D::OnDisable() {
    OnRendererDisable();
    Graphics::Unregister(*this);
}

}  // namespace engine
