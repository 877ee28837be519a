// Small text checks the service applies to what arrives from outside (requests, the command line).
#pragma once

#include <string_view>

namespace accounts {

// Without the ASCII white space at either end.
constexpr std::string_view TrimSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// No control characters (which would break a log line or a stored name); other bytes, UTF-8 too, are fine.
constexpr bool IsPrintable(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace accounts
