// Local servers for the HTTP client's tests: a cpp-httplib server (plain or TLS) on a free loopback port
// running on its own thread, a listener that accepts connections and never answers, a port where nothing
// listens, and the certificates a TLS server needs (a private CA and the leaf certificates it signs).
#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Pending.hpp"

namespace net_testing {

// A private certificate authority whose files live in `dir`. Issue() writes a key and a certificate for
// `host` (a DNS name and, for an address, an IP entry), signed by this CA; SelfSigned() writes one signed by
// nobody.
class TestCa {
public:
    explicit TestCa(std::filesystem::path dir);
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    struct Files {
        std::string cert, key;
    };
    Files Issue(const std::string& name, const std::string& host) const;
    Files SelfSigned(const std::string& name, const std::string& host) const;
    // The CA's own certificate (what a client would be told to trust).
    const std::string& caFile() const { return _caFile; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::filesystem::path _dir;
    std::string _caFile;
};

// A cpp-httplib server on 127.0.0.1 and a free port, listening from the constructor on, stopped by the
// destructor. Register handlers through server() before any request is sent.
class TestServer {
public:
    TestServer();                                                 // plain http
    TestServer(const std::string& cert, const std::string& key);  // https
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    httplib::Server& server() { return *_server; }
    int port() const { return _port; }
    // "http://127.0.0.1:<port>" or "https://localhost:<port>".
    std::string base() const;

private:
    void Start();
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    bool _tls = false;
};

// Accepts connections into its backlog and never reads or answers: a service that hangs.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    int port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// A loopback port where nothing listens (bound once, then closed).
int UnusedPort();

// Polls until `p` is ready or `limit` has passed (the worker completes it on its own thread).
template <class T>
bool WaitFor(const engine::Pending<T>& p, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!p.ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace net_testing
