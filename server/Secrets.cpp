/*
 * Makes random identifiers and codes, checks their form and hashes text. Random values all start
 * in FillRandom, which either fills its whole span or throws, so a partly random value is never
 * returned. Raw bytes become text through Hex, except link codes, which map bits to their own
 * alphabet. Typed codes go through NormaliseLinkCode before IsWellFormedLinkCode, which rejects
 * lower case.
 */
#include "server/Secrets.hpp"

#include <openssl/evp.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "server/Text.hpp"

namespace accounts {
namespace {

std::string Hex(std::span<const std::byte> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::byte b : bytes) {
        text.push_back(kDigits[std::to_integer<unsigned>(b) >> 4]);
        text.push_back(kDigits[std::to_integer<unsigned>(b) & 0xF]);
    }
    return text;
}

std::string RandomHex(std::size_t bytes) {
    std::array<std::byte, 64> buffer{};
    // `bytes` must not exceed the 64-byte buffer; the callers here ask for 16 and 32.
    auto part = std::span(buffer).first(bytes);
    FillRandom(part);
    return Hex(part);
}

}  // namespace

void FillRandom(std::span<std::byte> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            // A signal that interrupts the call is no failure, so ask again; a short read just
            // advances `filled`.
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
}

std::string NewAccountId() {
    return RandomHex(16);
}

std::string NewToken() {
    return RandomHex(kTokenHexLength / 2);
}

std::string NewLinkCode() {
    // 40 random bits cut into eight 5-bit symbols: every code equally likely, no modulo bias.
    std::array<std::byte, 5> bits{};
    FillRandom(bits);
    std::uint64_t value = 0;
    for (std::byte b : bits)
        value = (value << 8) | std::to_integer<std::uint64_t>(b);
    std::string code(kLinkCodeLength, ' ');
    // Symbol i takes bits 5i to 5i+4, lowest first: a value of 34 gives 34 & 31 = 2, '4', then 34
    // >> 5 = 1, '3', then six times '2'.
    for (std::size_t i = 0; i < kLinkCodeLength; ++i)
        code[i] = kLinkCodeAlphabet[(value >> (5 * i)) & 31];
    return code;
}

std::string NormaliseLinkCode(std::string_view typed) {
    std::string code(TrimSpace(typed));
    // Only a to z change, whatever the locale; a space inside the code stays and fails the form
    // check.
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return code;
}

bool IsWellFormedLinkCode(std::string_view normalised) {
    return normalised.size() == kLinkCodeLength &&
           std::ranges::all_of(normalised, [](char c) { return kLinkCodeAlphabet.find(c) != std::string_view::npos; });
}

bool IsWellFormedToken(std::string_view token) {
    return token.size() == kTokenHexLength &&
           std::ranges::all_of(token, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string Sha256Hex(std::string_view text) {
    std::array<std::byte, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), reinterpret_cast<unsigned char*>(digest.data()), &length, EVP_sha256(),
                   nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    // The buffer has room for the largest digest, so only the `length` bytes written are turned
    // into hex.
    return Hex(std::span(digest).first(length));
}

}  // namespace accounts
