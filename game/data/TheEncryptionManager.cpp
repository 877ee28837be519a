#include "game/data/TheEncryptionManager.hpp"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace {
constexpr char kPassPhrase[] = {
#include "CipherPassPhrase.inc"
};
constexpr std::size_t kKeyBytes = 16;

// One cipher object per call, as the file format's writer did; they are cheap next to the file write.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

std::optional<std::string> Transform(std::string_view in, std::string_view passPhrase, bool encrypt) {
    if (passPhrase.size() < kKeyBytes) return std::nullopt;
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto* key = reinterpret_cast<const unsigned char*>(passPhrase.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS#7
    std::string out(in.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1) {
        return std::nullopt;  // on deciphering: not a whole number of blocks, or the padding is wrong
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> DecodeTable() {
    std::array<int, 256> t{};
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr auto kDecode = DecodeTable();
}  // namespace

const std::string_view TheEncryptionManager::KEY_FOR_ENCRYPTION{kPassPhrase, sizeof kPassPhrase};

std::string TheEncryptionManager::EncryptData(std::string_view toEncrypt) {
    return EncryptData(toEncrypt, KEY_FOR_ENCRYPTION);
}

std::optional<std::string> TheEncryptionManager::DecryptData(std::string_view toDecrypt) {
    return DecryptData(toDecrypt, KEY_FOR_ENCRYPTION);
}

std::string TheEncryptionManager::EncryptData(std::string_view toEncrypt, std::string_view passPhrase) {
    auto cipher = Transform(toEncrypt, passPhrase, true);
    return cipher ? ToBase64(*cipher) : std::string();
}

std::optional<std::string> TheEncryptionManager::DecryptData(std::string_view toDecrypt, std::string_view passPhrase) {
    auto cipher = FromBase64(toDecrypt);
    if (!cipher || cipher->empty() || cipher->size() % 16 != 0) return std::nullopt;
    return Transform(*cipher, passPhrase, false);
}

std::string TheEncryptionManager::ToBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const unsigned v = (p[i] << 16) | (rest == 2 ? p[i + 1] << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> TheEncryptionManager::FromBase64(std::string_view input) {
    // White space anywhere is layout, as in every standard decoder: encoders such as `openssl enc -base64`
    // wrap the text in lines of 64, and an editor may add a final line end.
    std::string text;
    text.reserve(input.size());
    for (const char c : input) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') text += c;
    }
    if (text.empty()) return std::string();
    if (text.size() % 4 != 0) return std::nullopt;

    std::size_t pad = 0;
    if (text.back() == '=') ++pad;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++pad;

    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int d = kDecode[static_cast<unsigned char>(c)];
            if (d < 0) {
                // '=' is only allowed as the final one or two characters.
                if (!(c == '=' && last && k >= 4 - pad)) return std::nullopt;
                d = 0;
            }
            v = (v << 6) | static_cast<unsigned>(d);
        }
        out += static_cast<char>((v >> 16) & 0xff);
        if (!last || pad < 2) out += static_cast<char>((v >> 8) & 0xff);
        if (!last || pad < 1) out += static_cast<char>(v & 0xff);
    }
    return out;
}
