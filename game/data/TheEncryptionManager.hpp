// The save file's cipher: AES-128 in ECB mode with PKCS#7 padding, carried as Base64 text (standard
// alphabet, '=' padding, no line breaks). The key is the first 16 bytes of the pass phrase, a build
// setting (KEY_FOR_ENCRYPTION); the remaining five characters take no part.
//
// ECB is weak (equal blocks encipher equally); it is kept because it is the save file's format, and
// the file is only meant to keep casual edits out, not to resist an attacker holding the game.
// Failures come back as none, never as an exception or a half-deciphered text. Nothing here logs the
// pass phrase or the key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class TheEncryptionManager {
public:
    // The build's pass phrase (21 ASCII characters).
    static const std::string_view KEY_FOR_ENCRYPTION;

    // UTF-8 bytes of the text, enciphered and Base64-encoded.
    static std::string EncryptData(std::string_view toEncrypt);
    // Base64-decodes, deciphers and checks the padding; none if any step fails.
    static std::optional<std::string> DecryptData(std::string_view toDecrypt);

    // The same with another pass phrase (its first 16 bytes form the key; a shorter one is refused as none /
    // an empty text). For tools and for tests of a file written under another build's pass phrase.
    static std::string EncryptData(std::string_view toEncrypt, std::string_view passPhrase);
    static std::optional<std::string> DecryptData(std::string_view toDecrypt, std::string_view passPhrase);

    // Base64 with the standard alphabet and '=' padding, no line breaks.
    static std::string ToBase64(std::string_view bytes);
    // Strict about what it decodes: only the alphabet, padding only at the end, length a multiple of four.
    // White space anywhere (line breaks of a wrapping encoder, an editor's final line end) is skipped. None
    // for anything else.
    static std::optional<std::string> FromBase64(std::string_view input);
};
