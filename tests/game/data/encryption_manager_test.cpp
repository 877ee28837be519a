/*
 * Checks the text cipher against a stored AES-128-ECB result, against the openssl command line in
 * both directions, and against its own inverse. Encryption turns text and a pass phrase into
 * base64; decryption undoes both layers and gives an empty optional when either one refuses its
 * input. Only the first test starts a shell, and it needs openssl on the path; the others stay
 * inside the process. The base64 layer is also tested on its own, because decryption depends on
 * what it accepts.
 */
#include "game/data/TheEncryptionManager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {
constexpr std::string_view kPhrase = "0123456789ABCDEFghijk";  // 21 characters; the key is "0123456789ABCDEF"
// At 47 bytes the text takes one byte of padding to fill three blocks, so the 48 cipher bytes
// become 64 base64 characters without "=". It holds no single quote, which lets the shell commands
// quote it plainly.
constexpr std::string_view kPlain = "<ThePlayerData><iGem>200</iGem></ThePlayerData>";
// Computed once with: printf '%s' "$kPlain" | openssl enc -aes-128-ecb -K <hex of the key> -base64 -A
constexpr std::string_view kVector = "MqzqPfMDM1DJLTQwofpoTcBYD/ad3xU0adTsqWj27NIfL9bA36fefy/5onNtKFgj";

std::string RunShell(const std::string& command) {
    // The deleter closes the pipe on every return. The exit status is dropped, so a command that
    // fails shows up as output that does not match.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0)
        out.append(buf, n);
    return out;
}

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Unsigned matters: a signed byte of 0x80 or more would shift to a negative index. 0x41 gives
    // "41".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
}  // namespace

TEST(TheEncryptionManager, FixedVectorMatchesTheOpensslCommandLine) {
    EXPECT_EQ(TheEncryptionManager::EncryptData(kPlain, kPhrase), kVector);
    // The five characters after the sixteenth take no part in the key.
    EXPECT_EQ(TheEncryptionManager::EncryptData(kPlain, "0123456789ABCDEFzzzzz"), kVector);

    const std::string key = Hex(kPhrase.substr(0, 16));
    // With -A the base64 stays on one line with no line end, so the output can be compared whole.
    const std::string fromOpenssl =
        RunShell("printf '%s' '" + std::string(kPlain) + "' | openssl enc -aes-128-ecb -K " + key + " -base64 -A");
    EXPECT_EQ(fromOpenssl, kVector) << "is openssl installed? (scripts/bootstrap)";
    const std::string back =
        RunShell("printf '%s' '" + std::string(kVector) + "' | openssl enc -d -aes-128-ecb -K " + key + " -base64 -A");
    EXPECT_EQ(back, kPlain);
}

TEST(TheEncryptionManager, RoundTripsAnyTextUnderTheBuildPassPhrase) {
    ASSERT_EQ(TheEncryptionManager::KEY_FOR_ENCRYPTION.size(), 21u);
    // Sixteen bytes of text grow to 32, since a full block still gets a block of padding. The last
    // case passes its length because a plain literal would end at the nul.
    const std::string cases[] = {
        "",
        "a",
        "exactly 16 bytes",
        "Grüße, 日本語, emoji \xF0\x9F\xA7\x9F and a quote \" < & >",
        std::string(1000, 'z'),
        std::string("nul \0 inside", 12),
    };
    for (const auto& text : cases) {
        const std::string cipher = TheEncryptionManager::EncryptData(text);
        EXPECT_EQ(cipher.size() % 4, 0u);
        for (unsigned char c : cipher)
            EXPECT_LT(c, 0x80);
        const auto raw = TheEncryptionManager::FromBase64(cipher);
        ASSERT_TRUE(raw.has_value());
        EXPECT_EQ(raw->size() % 16, 0u);
        EXPECT_GE(raw->size(), text.size() + 1);  // PKCS#7 always adds at least one byte
        // An empty optional never equals a string, so a refusal cannot pass for the empty text.
        EXPECT_EQ(TheEncryptionManager::DecryptData(cipher), text);
    }
}

TEST(TheEncryptionManager, RefusesWhatItCannotDecipher) {
    const std::string good = TheEncryptionManager::EncryptData("some record text that spans blocks", kPhrase);
    std::string flippedLastBlock = good;
    // This character carries the top bits of raw byte 45 of 48, inside the last block. The text
    // stays valid base64 of whole blocks, so only the padding check can refuse it.
    flippedLastBlock[flippedLastBlock.size() - 4] = flippedLastBlock[flippedLastBlock.size() - 4] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"wrong pass phrase",
         TheEncryptionManager::EncryptData("some record text that spans blocks", "another-pass-phrase!!")},
        {"not base64", "this is *not* base64"},
        {"truncated to a partial block", good.substr(0, 20)},
        {"length not a multiple of four", good.substr(0, good.size() - 1)},
        {"empty", ""},
        {"garbled padding block", flippedLastBlock},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(TheEncryptionManager::DecryptData(c.text, kPhrase).has_value()) << c.what;
    EXPECT_FALSE(TheEncryptionManager::DecryptData(good, "short").has_value());
    // Real cipher text holds at least one block, so "" is distinct from any success.
    EXPECT_EQ(TheEncryptionManager::EncryptData("x", "short"), "");
}

TEST(TheEncryptionManager, Base64IsStandardAndStrict) {
    const struct {
        std::string bytes;
        std::string text;
    } vectors[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                   {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFB\xFF", "+/8="}};
    for (const auto& v : vectors) {
        EXPECT_EQ(TheEncryptionManager::ToBase64(v.bytes), v.text);
        EXPECT_EQ(TheEncryptionManager::FromBase64(v.text), v.bytes);
    }
    // White space is layout: an editor's final line end, an encoder's line breaks, stray blanks.
    const struct {
        const char* text;
        const char* bytes;
    } spaced[] = {{"Zm9v\n", "foo"}, {"Zm\r\n9v", "foo"}, {" Zm9v\tYg= =\n", "foob"}, {"Z\nm\n9\nv", "foo"}};
    for (const auto& v : spaced)
        EXPECT_EQ(TheEncryptionManager::FromBase64(v.text).value_or("(refused)"), v.bytes) << v.text;
    // In turn: an incomplete group, data after padding, a lone character with only six bits, a
    // group of padding alone, a character from the URL alphabet, five characters once the blank is
    // gone, and padding in front.
    for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zm9v====", "Zm9-", "Zm9 v=", "=Zm9"}) {
        EXPECT_FALSE(TheEncryptionManager::FromBase64(bad).has_value()) << bad;
    }
}
