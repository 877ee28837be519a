// The game's account options as a player or operator passes them: refused addresses and bundles stop the start
// with exit code 2 and say why; an accepted one makes the game ask the service for the marketplace link at
// start, over plain http to this machine and over https trusting a private CA.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/net/TestServer.hpp"
#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"

namespace {

// Hermetic: no session bus, so the run never touches the keyring of whoever runs the tests.
testing_support::RunResult Lastline(const std::string& args) {
    return testing_support::RunProgram("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent " + std::string(LASTLINE_APP) +
                                       " " + args);
}

TEST(OnlineOptions, RefusedAddressesAndBundlesExitWithTwo) {
    engine::testing::TempDir dir;
    std::ofstream(dir.File("notpem.pem")) << "not a certificate\n";
    const std::string good = " --api-url https://accounts.example.org/api/v1";
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--api-url http://accounts.example.org/api/v1", "plain http:// is accepted only to this machine"},
        {"--api-url http://127.0.0.1.example.org/api/v1", "plain http:// is accepted only to this machine"},
        {"--api-url ftp://accounts.example.org/api/v1", "only https://"},
        {"--api-url http://localhost@example.org/api/v1", "user name"},
        {"--api-url https://accounts.example.org/api/v2", "/api/v1"},
        {"--api-url accounts.example.org/api/v1", "not a valid address"},
        {"--api-ca " + dir.File("missing.pem") + good, "No such file or directory"},
        {"--api-ca " + dir.path().string() + good, "is a folder"},
        {"--api-ca " + dir.File("notpem.pem") + good, "holds no PEM certificate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = Lastline("--headless --frames 1 --data-dir " + dir.path().string() + " " + c.args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The marketplace link goes out at start to the service named on the command line, and its answer is stored.
TEST(OnlineOptions, TheGameAsksTheServiceNamedOnTheCommandLine) {
    engine::testing::TempDir dir;
    net_testing::TestCa ca(dir.path());
    const auto cert = ca.Issue("service", "localhost");
    net_testing::TestServer plain, tls(cert.cert, cert.key);
    for (net_testing::TestServer* s : {&plain, &tls})
        s->server().Get("/api/v1/getMarketplaceLink", [](const httplib::Request&, httplib::Response& a) {
            a.set_content(R"({"link":"https://market.example.org/l","success":true})", "application/json");
        });

    const struct {
        const char* name;
        std::string args;
    } cases[] = {
        {"http to this machine", "--api-url " + plain.base() + "/api/v1"},
        {"https with a private CA", "--api-url " + tls.base() + "/api/v1 --api-ca " + ca.caFile()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir data;
        // Enough frames for a loopback exchange: a headless frame takes microseconds.
        auto r = Lastline("--headless --frames 200000 --verbose --data-dir " + data.path().string() + " " + c.args);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("account service: "), std::string::npos) << r.output;
        EXPECT_NE(FileText(data.File("prefs.json")).find("https://market.example.org/l"), std::string::npos)
            << r.output;
        // No keyring in this run: the token store says once that a link would be kept in memory.
        EXPECT_NE(r.output.find("will not survive a restart"), std::string::npos) << r.output;
    }
}

}  // namespace
