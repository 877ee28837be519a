// The HTTP client on libcurl: one worker thread runs libcurl's multi interface for every transfer, so the
// main thread only hands requests over and picks answers up.
//
// Every transfer verifies the server's certificate and host name, gives up after 5 s without a connection or
// 15 s in all, or when the answer trickles in slower than 64 bytes a second for 10 s, refuses answers above
// 1 MiB, follows no redirect and never raises signals. With verbose logging, libcurl's own remarks go to the
// log under "Http"; request and answer headers and bodies never do (the account token travels in them).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/HttpClient.hpp"

namespace engine {

struct CurlHttpSettings {
    // A PEM bundle of certificates to trust besides the system's (a private test CA); "" for none.
    std::string extraCaFile;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 10;
    std::size_t maxAnswerBytes = std::size_t{1024} * 1024;
};

class CurlHttpClient final : public HttpClient {
public:
    // None, with `problem` set, when libcurl cannot start or the extra CA bundle cannot be read or holds no
    // certificate.
    static std::unique_ptr<CurlHttpClient> Create(const CurlHttpSettings& settings, std::string* problem);
    // Ends the transfers in flight (each completes as a failure) and joins the worker; returns promptly even
    // while a service keeps a connection open without answering.
    ~CurlHttpClient() override;

    Pending<HttpResponse> Send(HttpRequest request) override;
    std::size_t InFlight() const override;

    struct Shared;

private:
    explicit CurlHttpClient(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> _shared;
    std::thread _worker;
};

}  // namespace engine
