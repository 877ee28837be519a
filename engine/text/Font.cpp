#include "engine/text/Font.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>

#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"

namespace engine {

namespace {
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log("Text").error("SDL2_ttf failed to start: {}", TTF_GetError());
        return false;
    }
    return true;
}
}  // namespace

const char* FontFacePath(FontFace face) {
    return face == FontFace::Bold ? "Fonts/DejaVuSans-Bold.ttf" : "Fonts/DejaVuSans.ttf";
}

std::unique_ptr<Font> Font::Open(std::string_view assetPath, int pixelSize) {
    if (!EnsureTtf()) return nullptr;
    std::optional<std::string> bytes = ReadAsset(assetPath);
    if (!bytes) {
        Log("Text").error("{}: font file not found in the asset folder", assetPath);
        return nullptr;
    }
    return FromBytes(std::make_shared<const std::string>(std::move(*bytes)), assetPath, pixelSize);
}

std::unique_ptr<Font> Font::FromBytes(std::shared_ptr<const std::string> bytes, std::string_view name, int pixelSize) {
    if (!EnsureTtf() || !bytes) return nullptr;
    std::unique_ptr<Font> font(new Font());
    font->_bytes = std::move(bytes);
    font->_size = pixelSize < 1 ? 1 : pixelSize;
    SDL_RWops* rw = SDL_RWFromConstMem(font->_bytes->data(), static_cast<int>(font->_bytes->size()));
    font->_font = rw ? TTF_OpenFontRW(rw, 1, font->_size) : nullptr;
    if (!font->_font) {
        Log("Text").error("{}: not a usable font: {}", name, TTF_GetError());
        return nullptr;
    }
    return font;
}

Font::~Font() {
    // Fonts may outlive TTF_Quit at process exit; closing then would touch freed library state.
    if (_font && TTF_WasInit()) TTF_CloseFont(_font);
}

int Font::lineHeight() const {
    return TTF_FontLineSkip(_font);
}
int Font::height() const {
    return TTF_FontHeight(_font);
}

int Font::MeasureWidth(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    // SDL2_ttf wants a terminated string: a line of a label fits the buffer on the stack (measuring runs every
    // frame a text is fitted); only a longer one is copied to the heap.
    std::array<char, 256> buffer{};
    std::string longer;
    const char* terminated = buffer.data();
    if (utf8.size() < buffer.size()) {
        std::copy(utf8.begin(), utf8.end(), buffer.begin());
        buffer[utf8.size()] = '\0';
    } else {
        longer.assign(utf8);
        terminated = longer.c_str();
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(_font, terminated, &w, &h) != 0) return 0;
    return w;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return TTF_GlyphIsProvided32(_font, codepoint) != 0;
}

}  // namespace engine
