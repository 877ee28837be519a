// The rule every address of an online service passes before the game sends anything to it: https to any
// host, or plain http only to this machine (127.0.0.1, ::1, localhost) for local testing. The address is
// parsed by libcurl's own URL parser, the one that will later connect, and judged on the parts it found, so a
// host that merely starts like a loopback one ("127.0.0.1.example.org") or hides behind user information
// ("http://localhost@example.org") is refused.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct ServiceUrlCheck {
    bool ok = false;
    std::string url;      // ok: the address as the parser writes it back (scheme and host normalised)
    std::string host;     // ok: the host, lower case; an IPv6 address in brackets
    std::string path;     // ok: the path, "/" at least
    std::string problem;  // not ok: what is wrong, for a message to the player or operator
};

// Also refused: user name, password or login options, a query or fragment (paths are appended to the
// address), an IPv6 zone, and anything the parser cannot read.
ServiceUrlCheck CheckServiceUrl(std::string_view url);

}  // namespace engine
