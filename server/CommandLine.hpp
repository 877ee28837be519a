// The lastline-accounts command line: `serve` and the operator commands, each on --database DB.
// Exit status: 0 done, 1 the database or the network failed, 2 bad arguments (with a message saying which).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace accounts {

int RunCommandLine(int argc, char** argv);

struct ListenAddress {
    std::string host;  // without the brackets of an IPv6 address
    int port = 0;
};
// "127.0.0.1:8443", "[::1]:8443", "localhost:8443"; port 0 picks a free one. None when malformed.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);
// 127.0.0.0/8, ::1 or "localhost": the only hosts plain http may listen on.
bool IsLoopbackHost(std::string_view host);

}  // namespace accounts
