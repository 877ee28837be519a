// One TrueType face at one pixel size, opened from the asset folder through SDL_RWops (so it reads from the
// package on Android). The file's bytes live as long as the font: SDL2_ttf reads glyphs from them lazily.
// Fonts are shared through FontCache; nothing else owns one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontFace { Regular, Bold };

class Font {
public:
    // Null (and one log line) when the file is missing or not a font.
    static std::unique_ptr<Font> Open(std::string_view assetPath, int pixelSize);
    // From a file already read; the bytes are shared by every size of the face.
    static std::unique_ptr<Font> FromBytes(std::shared_ptr<const std::string> bytes, std::string_view name,
                                           int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TTF_Font* handle() const { return _font; }
    int pixelSize() const { return _size; }
    int lineHeight() const;  // distance between baselines of two lines, pixels
    int height() const;      // height of one line of glyphs, pixels
    // Width in pixels of a UTF-8 run on one line.
    int MeasureWidth(std::string_view utf8) const;
    bool HasGlyph(uint32_t codepoint) const;

private:
    Font() = default;
    std::shared_ptr<const std::string> _bytes;
    TTF_Font* _font = nullptr;
    int _size = 0;
};

// The asset path of each face ("Fonts/DejaVuSans.ttf", "Fonts/DejaVuSans-Bold.ttf").
const char* FontFacePath(FontFace face);

}  // namespace engine
