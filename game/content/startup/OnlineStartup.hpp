// The online step of the start-up: the account service's address and trust. `--api-url URL` replaces the build's
// LASTLINE_API_URL, `--api-ca FILE` trusts a PEM bundle of certificates besides the system's (a private CA of a
// test service); an address or bundle that is refused stops the start with exit code 2. With a service, the
// step installs the HTTP client and the credential store that keeps the account token for this data folder;
// without one, nothing is installed and the game never sends a request.
#pragma once

#include <string>

#include "game/content/startup/GameStartup.hpp"

namespace content {

inline constexpr const char* kOptionGroupAccount = "Account";

struct OnlineOptions {
    std::string apiUrl;
    std::string apiCa;
};

StartupStep OnlineStep();

// The credential store's profile: the data folder's absolute path, symbolic links resolved, so a second data
// folder, a test or a reinstall elsewhere never sees this one's token.
std::string CredentialProfile(const std::string& dataDir);

}  // namespace content
