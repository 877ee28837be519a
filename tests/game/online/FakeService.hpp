// Account services for the tests of the account client and of the screens that use it: FakeService, the four
// endpoints on a local server answering what a test sets and recording what arrives; FaultyServices, one
// service per fault the client must survive (refused, silent, 500, garbage, 10 MB, untrusted certificate).
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/TestServer.hpp"
#include "support/TempDir.hpp"

namespace online_testing {

struct Seen {
    std::string method, path, authorization, body;
};

// The four endpoints on a local server, answering what the test sets and recording what arrives.
class FakeService {
public:
    FakeService() {
        auto record = [this](const httplib::Request& q) {
            std::lock_guard lock(mutex);
            seen.push_back({q.method, q.path, q.get_header_value("Authorization"), q.body});
        };
        auto answer = [this](httplib::Response& a, const std::string& body) {
            std::lock_guard lock(mutex);
            a.status = status;
            a.set_content(body, "application/json");
        };
        server.server().Post("/api/v1/connectAccount", [=, this](const httplib::Request& q, httplib::Response& a) {
            record(q);
            answer(a, link);
        });
        server.server().Get("/api/v1/getAccountInfo", [=, this](const httplib::Request& q, httplib::Response& a) {
            record(q);
            answer(a, account);
        });
        server.server().Get("/api/v1/getMarketplaceLink", [=, this](const httplib::Request& q, httplib::Response& a) {
            record(q);
            answer(a, market);
        });
        server.server().Post("/api/v1/saveInGameItems",
                             [record, answer](const httplib::Request& q, httplib::Response& a) {
                                 record(q);
                                 answer(a, R"({"success":true})");
                             });
    }
    std::string url() const { return server.base() + "/api/v1"; }
    size_t Count(const std::string& path) {
        std::lock_guard lock(mutex);
        return static_cast<size_t>(
            std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.path == "/api/v1" + path; }));
    }
    // The last request that came to `path` (requests to different endpoints may arrive in any order).
    Seen Last(const std::string& path) {
        std::lock_guard lock(mutex);
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->path == "/api/v1" + path) return *it;
        return {};
    }
    void Set(int newStatus) {
        std::lock_guard lock(mutex);
        status = newStatus;
    }

    std::mutex mutex;
    int status = 200;
    std::string link = R"({"success":true,"accountId":"acc-1","token":"tok-link-5150","message":""})";
    std::string account =
        R"({"success":true,"user":{"nfts":{"weapons":[{"name":"Bazooka","level":5,"strength":1,"damage":2,)"
        R"("infiniteAmmo":true}]},"inGameItems":{"weapons":[]},"accountId":"acc-1","email":"a@example.org"}})";
    std::string market = R"({"link":"https://market.example.org/last-line","success":true})";
    std::vector<Seen> seen;
    net_testing::TestServer server;
};

// Every way an exchange can go wrong, each behind its own base address ("http://127.0.0.1:PORT/api/v1"): all
// four endpoints of a faulty service answer alike.
class FaultyServices {
public:
    struct Case {
        std::string name, url;
    };

    FaultyServices() : _ca(_certs.path()), _selfSigned(_ca.SelfSigned("self", "localhost")) {
        _untrusted = std::make_unique<net_testing::TestServer>(_selfSigned.cert, _selfSigned.key);
        Serve(_status500, 500, R"({"success":true})");
        Serve(_garbage, 200, "<html>not the service</html>");
        Serve(_huge, 200, std::string(std::size_t{10} * 1024 * 1024, ' '));
        Serve(*_untrusted, 200, R"({"success":true,"link":"https://x.example.org"})");
        _cases = {
            {"refused connection", "http://127.0.0.1:" + std::to_string(net_testing::UnusedPort()) + "/api/v1"},
            {"accepts and never answers", "http://127.0.0.1:" + std::to_string(_silent.port()) + "/api/v1"},
            {"status 500", _status500.base() + "/api/v1"},
            {"garbage JSON", _garbage.base() + "/api/v1"},
            {"10 MB answer", _huge.base() + "/api/v1"},
            {"untrusted certificate", _untrusted->base() + "/api/v1"},
        };
    }
    const std::vector<Case>& cases() const { return _cases; }

private:
    static void Serve(net_testing::TestServer& s, int status, std::string body) {
        s.server().set_default_headers({});
        auto reply = [status, body = std::move(body)](const httplib::Request&, httplib::Response& a) {
            a.status = status;
            a.set_content(body, "application/json");
        };
        for (const char* path : {"/api/v1/connectAccount", "/api/v1/saveInGameItems"})
            s.server().Post(path, reply);
        for (const char* path : {"/api/v1/getAccountInfo", "/api/v1/getMarketplaceLink"})
            s.server().Get(path, reply);
    }

    engine::testing::TempDir _certs;
    net_testing::TestCa _ca;
    net_testing::TestCa::Files _selfSigned;
    net_testing::TestServer _status500, _garbage, _huge;
    std::unique_ptr<net_testing::TestServer> _untrusted;
    net_testing::SilentListener _silent;
    std::vector<Case> _cases;
};

}  // namespace online_testing
