// Fuzzes the raster-cache reader: a file of "<data>/raster-cache/" as the disk or another build left it. The
// first input bytes name the key the cache asks for (up to a zero byte); the rest is the file. A file the reader
// accepts must hold a whole picture inside its bytes; any good file must come back exactly as written.
#include <cstring>
#include <string>

#include "engine/render/RasterFile.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    const size_t zero = input.find('\0');
    const std::string_view key = zero == std::string_view::npos ? std::string_view() : input.substr(0, zero);
    const std::string_view file = zero == std::string_view::npos ? input : input.substr(zero + 1);

    engine::RasterFile::Problem problem{};
    if (const auto picture = engine::RasterFile::Decode(file, key, &problem)) {
        const size_t bytes = static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4;
        if (picture->width < 1 || picture->height < 1 || picture->width > engine::RasterFile::kMaxSide ||
            picture->height > engine::RasterFile::kMaxSide)
            fuzz::Broken("a size within the cache's limits");
        if (picture->pixels < file.data() || picture->pixels + bytes > file.data() + file.size())
            fuzz::Broken("the pixels inside the file");
        if (picture->left < 0 || picture->top < 0 || picture->left + picture->width > picture->wholeWidth ||
            picture->top + picture->height > picture->wholeHeight || picture->wholeWidth > engine::RasterFile::kMaxSide ||
            picture->wholeHeight > engine::RasterFile::kMaxSide)
            fuzz::Broken("the held box inside the whole picture");
        // Reading every pixel is what the upload does; the address sanitizer checks it stays inside.
        volatile unsigned char sum = 0;
        for (size_t i = 0; i < bytes; i += 61)
            sum = sum + static_cast<unsigned char>(picture->pixels[i]);
    } else if (problem == engine::RasterFile::Problem::None) {
        fuzz::Broken("a refusal says why");
    }
    // Writing and reading back: a picture made of the input's bytes.
    if (!key.empty() && file.size() >= 4) {
        const int w = 1 + static_cast<int>(file.size() / 4 % 7);
        std::string pixels(static_cast<size_t>(w) * 4, '\0');
        std::memcpy(pixels.data(), file.data(), std::min(pixels.size(), file.size()));
        const int left = static_cast<int>(file.size() % 5), top = static_cast<int>(file.size() % 3);
        const std::string written =
            engine::RasterFile::Encode(key, w, 1, pixels.data(), w * 4, left, top, left + w + 2, top + 1);
        const auto back = engine::RasterFile::Decode(written, key);
        if (!back || back->width != w || back->left != left || back->top != top || back->wholeWidth != left + w + 2 ||
            std::memcmp(back->pixels, pixels.data(), pixels.size()) != 0)
            fuzz::Broken("a written picture reads back");
    }
    return 0;
}
