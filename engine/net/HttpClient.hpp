// The game's HTTP client: requests go out in the background and a routine awaits the answer, so no frame ever
// waits on the network.
//
//   engine::HttpRequest req{"GET", url + "/getMarketplaceLink", {{"Content-Type", "application/json"}}, ""};
//   engine::HttpResponse res = co_await engine::Http::Client().Send(std::move(req));
//   if (res.ok) ...  // the exchange completed and the status is below 400
//
// The app installs the real client (CurlHttpClient) at start-up; until then, and in tests that install
// nothing, the null client answers every request with a failure on the next frame, so code that sends
// requests runs the same way without a network.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Pending.hpp"

namespace engine {

struct HttpRequest {
    std::string method;  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // sent as is with POST (may be empty); ignored with GET
};

struct HttpResponse {
    // The exchange completed without a transport error and the status is below 400.
    bool ok = false;
    long status = 0;    // 0 when no answer arrived
    std::string body;   // the answer's body as received (also with an error status)
    std::string error;  // why it failed: the transport's reason or "HTTP <status>"; never carries a header
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts the request and returns at once. The answer (or the failure) reaches the awaiting routine on a
    // later frame. Dropping the Pending before it is ready abandons the request.
    virtual Pending<HttpResponse> Send(HttpRequest request) = 0;
    // Requests sent and not yet answered.
    virtual std::size_t InFlight() const = 0;
};

// Answers every request with a failure ("no network in this run") without sending anything.
class NullHttpClient final : public HttpClient {
public:
    Pending<HttpResponse> Send(HttpRequest request) override;
    std::size_t InFlight() const override { return 0; }
};

namespace Http {
// The installed client, or the null client.
HttpClient& Client();
// Installs `client` (null: back to the null client). The old client is destroyed here, which ends its
// transfers in flight as failures.
void SetClient(std::unique_ptr<HttpClient> client);
}  // namespace Http

}  // namespace engine
