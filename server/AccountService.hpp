// The account service's HTTP face: the four endpoints of the game's web API under /api/v1, a constant
// /healthz for load balancers, and what keeps a public service standing (body size and JSON depth limits,
// read timeouts, a link-attempt limit per client address, an access log that holds no secret).
//
//   accounts::AccountService service(store, options);     // options: threads, keep-alive, trusted proxy...
//   int port = service.Bind("127.0.0.1", 0);                // 0: any free port; -1 if it cannot bind
//   std::thread t([&] { service.Run(); });                  // serves until Stop()
//   service.Stop(); t.join();
//
// Answers are the wire records. A refused link code is HTTP 200 with `success` false and a message for the
// player; a missing, empty or unknown bearer token is 401; a malformed body 400; too big a body 413; too many
// link attempts 429; a database failure 500. Every error answer is still a JSON record with `success` false.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/AccountStore.hpp"
#include "server/RateLimiter.hpp"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace accounts {

struct ServiceOptions {
    // TLS: both files (PEM), or neither for plain http (the command line allows that on loopback only).
    std::string certFile, keyFile;
    // The one peer whose X-Forwarded-For names the client (a TLS-terminating proxy); "" trusts no header.
    std::string trustedProxy;
    // cpp-httplib serves one connection per worker thread for as long as it is kept alive, so there must be
    // at least as many threads as connections held open at once.
    int threads = 64;
    std::size_t keepAliveRequests = 1000;
    std::chrono::seconds keepAliveTimeout{5};
    std::chrono::seconds readTimeout{5};
    std::size_t maxBodyBytes = std::size_t{16} * 1024;
    int linkAttemptsPerMinute = 10;
    RateLimiter::Clock clock = std::chrono::steady_clock::now;
    // One line per request: time, method, path, status, duration. Default: standard output.
    std::function<void(std::string_view)> accessLog;
    // Problems (a database error behind a 500). Default: standard error.
    std::function<void(std::string_view)> errorLog;
};

class AccountService {
public:
    // Throws std::runtime_error when the certificate or key cannot be loaded.
    AccountService(AccountStore& store, ServiceOptions options);
    ~AccountService();

    int Bind(const std::string& host, int port);
    void Run();   // blocks until Stop
    void Stop();  // safe from any thread

private:
    void Route();
    // Whom a request counts against: the peer, or the client a trusted proxy names.
    std::string ClientAddress(const httplib::Request& request) const;

    AccountStore& _store;
    ServiceOptions _options;
    RateLimiter _linkAttempts;
    std::unique_ptr<httplib::Server> _http;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _runState{0};  // 0 not run yet, 1 running, 2 returned
};

}  // namespace accounts
