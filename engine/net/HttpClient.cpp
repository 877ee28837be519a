#include "engine/net/HttpClient.hpp"

namespace engine {

Pending<HttpResponse> NullHttpClient::Send(HttpRequest) {
    HttpResponse r;
    r.error = "no network in this run";
    return Pending<HttpResponse>::Ready(std::move(r));
}

namespace Http {
namespace {
std::unique_ptr<HttpClient>& Installed() {
    static std::unique_ptr<HttpClient> client;
    return client;
}
}  // namespace

HttpClient& Client() {
    static NullHttpClient null;
    auto& c = Installed();
    return c ? *c : null;
}

void SetClient(std::unique_ptr<HttpClient> client) {
    // Swap first, destroy after: the old client's shutdown then never sees itself installed.
    std::unique_ptr<HttpClient> old = std::move(Installed());
    Installed() = std::move(client);
    old.reset();
}
}  // namespace Http

}  // namespace engine
