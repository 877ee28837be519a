#include "engine/text/TextRasterizer.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory_resource>
#include <span>
#include <unordered_map>

#include "engine/text/FontCache.hpp"

namespace engine {

// The cache's own hold on a text's pixels, for the eviction below.
struct RenderedTextPixels {
    static void Free(RenderedText& r) {
        if (r.pixels) SDL_FreeSurface(r.pixels);
        r.pixels = nullptr;
    }
};

namespace {

struct Key {
    std::pmr::string text;  // from the cache's pool: a text longer than a string holds in place reuses old room
    TextStyle style;
    bool operator==(const Key&) const = default;
};
// What a drawer asks with: looking a text up makes no string (a drawn text is looked up every frame).
struct KeyView {
    std::string_view text;
    TextStyle style;
};

struct KeyHash {
    using is_transparent = void;
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.style}); }
    size_t operator()(const KeyView& k) const {
        size_t h = std::hash<std::string_view>()(k.text);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(static_cast<size_t>(k.style.face));
        mix(static_cast<size_t>(k.style.pixelSize));
        mix(static_cast<size_t>(k.style.wrapWidth));
        mix(static_cast<size_t>(k.style.align));
        mix(std::hash<float>()(k.style.lineSpacing));
        return h;
    }
};
struct KeyEqual {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const { return a == b; }
    bool operator()(const KeyView& a, const Key& b) const { return a.text == b.text && a.style == b.style; }
    bool operator()(const Key& a, const KeyView& b) const { return b.text == a.text && b.style == a.style; }
};

struct Entry {
    RenderedText result;
    uint64_t lastUsed = 0;
};

using Entries = std::pmr::unordered_map<Key, Entry, KeyHash, KeyEqual>;
struct Cache {
    // Keys and map nodes come from this pool and go back to it on eviction, so a new text after the first few
    // hundred takes the room an evicted one left instead of allocating.
    std::pmr::unsynchronized_pool_resource pool;
    Entries entries{&pool};
    uint64_t frame = 1;
    uint64_t serial = 0;
    size_t capacity = 512;
    // Room reused by every call: the lines of the text being rasterized, their surfaces, the eviction's list.
    std::vector<std::string> lines;
    std::vector<SDL_Surface*> rendered;
    std::vector<std::pair<uint64_t, Entries::iterator>> old;
};

Cache& TheCache() {
    static auto* cache = new Cache();
    return *cache;
}

void FreeEntry(Entry& e) {
    RenderedTextPixels::Free(e.result);
}

// Drops the least recently used quarter of the entries not used in this or the previous frame.
void Evict(Cache& c) {
    if (c.entries.size() <= c.capacity) return;
    std::vector<std::pair<uint64_t, Entries::iterator>>& old = c.old;
    old.clear();
    for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
        if (it->second.lastUsed + 1 < c.frame) old.emplace_back(it->second.lastUsed, it);
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t drop = std::min(old.size(), std::max<size_t>(1, c.capacity / 4));
    for (size_t i = 0; i < drop; ++i) {  // erasing one entry leaves the others' iterators valid
        FreeEntry(old[i].second->second);
        c.entries.erase(old[i].second);
    }
    old.clear();
}

// Length in bytes of the UTF-8 sequence that starts with `lead`.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;  // a stray continuation byte: step over it
}

// Lines written into a list that keeps its strings (and their room) from call to call.
struct LineWriter {
    std::vector<std::string>& out;
    size_t count = 0;
    std::string& Next() {
        if (count == out.size()) out.emplace_back();
        std::string& line = out[count++];
        line.clear();
        return line;
    }
    void Add(std::string_view text) { Next().assign(text); }
};

// The line being built and the one tried with the next word or character; reused, like the lines.
struct Scratch {
    std::string line, candidate;
};

void BreakLongWord(const Font& font, std::string_view word, int wrapWidth, LineWriter& out, Scratch& s) {
    size_t i = 0;
    while (i < word.size()) {
        size_t n = std::min(Utf8Length(static_cast<unsigned char>(word[i])), word.size() - i);
        s.candidate.assign(s.line).append(word.substr(i, n));
        if (!s.line.empty() && font.MeasureWidth(s.candidate) > wrapWidth) {
            out.Add(s.line);
            s.line.clear();
            continue;
        }
        std::swap(s.line, s.candidate);
        i += n;
    }
}

// The block of `utf8` in `style`: its lines rendered and merged into one white surface with the coverage in
// alpha. Null for an empty text, a missing font or a block that cannot be made; the sizes and line count are
// written either way (0 when there is no block).
SDL_Surface* RenderBlock(Cache& c, std::string_view utf8, const TextStyle& style, RenderedText& out) {
    out.width = out.height = out.lineCount = 0;
    Font* font = FontCache::Get(style.face, style.pixelSize);
    if (!font || utf8.empty()) return nullptr;
    SDL_Surface* result = nullptr;
    const size_t lineCount = TextRasterizer::WrapLines(*font, utf8, style.wrapWidth, c.lines);
    const std::span<const std::string> lines(c.lines.data(), lineCount);
    const int skip =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(font->lineHeight()) * style.lineSpacing)));
    const int glyphHeight = TTF_FontHeight(font->handle());
    std::vector<SDL_Surface*>& rendered = c.rendered;
    rendered.clear();
    int width = 0;
    for (const std::string& line : lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            SDL_Surface* raw = TTF_RenderUTF8_Blended(font->handle(), line.c_str(), SDL_Color{255, 255, 255, 255});
            if (raw) {
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
            }
        }
        rendered.push_back(s);
        if (s) width = std::max(width, s->w);
    }
    const int height = skip * (static_cast<int>(lines.size()) - 1) + glyphHeight;
    if (width > 0 && height > 0) {
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (block) {
            SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
            // Lines may overlap when the spacing is below one; merging by the larger coverage keeps
            // the glyphs of both instead of letting one line's empty pixels erase the other's.
            for (size_t li = 0; li < rendered.size(); ++li) {
                SDL_Surface* s = rendered[li];
                if (!s) continue;
                int x0 = 0;
                if (style.align == HorizontalAlign::Center) x0 = (width - s->w) / 2;
                if (style.align == HorizontalAlign::Right) x0 = width - s->w;
                int y0 = static_cast<int>(li) * skip;
                for (int y = 0; y < s->h && y0 + y < height; ++y) {
                    auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                  std::ptrdiff_t{y} * s->pitch);
                    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(block->pixels) +
                                                            std::ptrdiff_t{y0 + y} * block->pitch) +
                                x0;
                    for (int x = 0; x < s->w; ++x) {
                        uint32_t a = std::max(src[x] >> 24, dst[x] >> 24);
                        dst[x] = (a << 24) | 0x00ffffffu;
                    }
                }
            }
            result = block;
            out.width = width;
            out.height = height;
        }
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    rendered.clear();
    out.lineCount = static_cast<int>(lines.size());
    return result;
}

}  // namespace

size_t TextRasterizer::WrapLines(const Font& font, std::string_view utf8, int wrapWidth,
                                 std::vector<std::string>& lines) {
    static Scratch scratch;
    Scratch& s = scratch;
    LineWriter out{lines};
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string_view para = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (wrapWidth <= 0 || font.MeasureWidth(para) <= wrapWidth) {
            out.Add(para);
        } else {
            s.line.clear();
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
                if (!word.empty()) {
                    if (s.line.empty())
                        s.candidate.assign(word);
                    else
                        s.candidate.assign(s.line).append(" ").append(word);
                    if (font.MeasureWidth(s.candidate) <= wrapWidth) {
                        std::swap(s.line, s.candidate);
                    } else {
                        if (!s.line.empty()) out.Add(s.line);
                        s.line.clear();
                        if (font.MeasureWidth(word) <= wrapWidth)
                            s.line.assign(word);
                        else
                            BreakLongWord(font, word, wrapWidth, out, s);
                    }
                }
                if (sp == std::string_view::npos) break;
                i = sp + 1;
            }
            out.Add(s.line);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out.count;
}

std::vector<std::string> TextRasterizer::WrapLines(const Font& font, std::string_view utf8, int wrapWidth) {
    std::vector<std::string> lines;
    lines.resize(WrapLines(font, utf8, wrapWidth, lines));
    return lines;
}

const RenderedText& TextRasterizer::Render(std::string_view utf8, const TextStyle& style) {
    Cache& c = TheCache();
    if (auto it = c.entries.find(KeyView{utf8, style}); it != c.entries.end()) {
        it->second.lastUsed = c.frame;
        return it->second.result;
    }
    Key key{std::pmr::string(utf8, &c.pool), style};
    Evict(c);
    Entry entry;
    entry.lastUsed = c.frame;
    entry.result.serial = ++c.serial;
    entry.result.pixels = RenderBlock(c, utf8, style, entry.result);
    auto [it, inserted] = c.entries.emplace(std::move(key), entry);
    it->second.result.key = &it->first;  // a map node stays where it is until erased
    return it->second.result;
}

SDL_Surface* TextRasterizer::Pixels(const RenderedText& text) {
    if (!text.drawable() || !text.key) return nullptr;
    Cache& c = TheCache();
    auto it = c.entries.find(*static_cast<const Key*>(text.key));
    if (it == c.entries.end()) return nullptr;
    RenderedText& r = it->second.result;
    if (!r.pixels) {
        // The same text, style and fonts as the first time: the same pixels. Only the surface is taken from
        // the new rendering; the layout the drawers placed the text with stays as it was.
        RenderedText again;
        r.pixels = RenderBlock(c, it->first.text, it->first.style, again);
        if (r.pixels && (again.width != r.width || again.height != r.height)) {
            SDL_FreeSurface(r.pixels);
            r.pixels = nullptr;
        }
    }
    return r.pixels;
}

void TextRasterizer::DropPixels(const RenderedText& text) {
    if (!text.key) return;
    Cache& c = TheCache();
    if (auto it = c.entries.find(*static_cast<const Key*>(text.key)); it != c.entries.end()) FreeEntry(it->second);
}

size_t TextRasterizer::heldPixelCount() {
    size_t n = 0;
    for (const auto& [k, e] : TheCache().entries)
        if (e.result.pixels) ++n;
    return n;
}

size_t TextRasterizer::heldPixelBytes() {
    size_t bytes = 0;
    for (const auto& [k, e] : TheCache().entries)
        if (e.result.pixels) bytes += static_cast<size_t>(e.result.pixels->pitch) * static_cast<size_t>(e.result.pixels->h);
    return bytes;
}

void TextRasterizer::NextFrame() {
    ++TheCache().frame;
}

void TextRasterizer::Clear() {
    for (auto& [k, e] : TheCache().entries)
        FreeEntry(e);
    TheCache().entries.clear();
}

size_t TextRasterizer::cachedCount() {
    return TheCache().entries.size();
}
void TextRasterizer::SetCapacity(size_t entries) {
    TheCache().capacity = std::max<size_t>(4, entries);
}

}  // namespace engine
