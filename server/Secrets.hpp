// Random identifiers and secrets of the account service, and the one hash they are stored under. Tokens and
// link codes are stored only as their SHA-256, so a copy of the database links no game to an account.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace accounts {

// 32 symbols without the look-alikes 0/O and 1/I, so a code read off a screen is typed right; 5 bits each.
inline constexpr std::string_view kLinkCodeAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr std::size_t kLinkCodeLength = 8;   // 40 bits
inline constexpr std::size_t kTokenHexLength = 64;  // 256 bits

// Fills `out` from the kernel's random source (getrandom); throws std::system_error if it fails.
void FillRandom(std::span<std::byte> out);

std::string NewAccountId();  // 128 random bits as 32 lower-case hex digits
std::string NewToken();      // 256 random bits as 64 lower-case hex digits
std::string NewLinkCode();   // kLinkCodeLength symbols of kLinkCodeAlphabet

// The code as compared: white space around it trimmed, letters upper-cased (players type "ab3k 7mpq " too).
std::string NormaliseLinkCode(std::string_view typed);
// A normalised code that could have been issued: the right length, every symbol in the alphabet.
bool IsWellFormedLinkCode(std::string_view normalised);
// A string that could be one of our tokens: kTokenHexLength lower-case hex digits.
bool IsWellFormedToken(std::string_view token);

std::string Sha256Hex(std::string_view text);

}  // namespace accounts
