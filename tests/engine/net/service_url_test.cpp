// The rule a service address passes: https anywhere, http only to this machine, judged on the parsed URL.
#include <gtest/gtest.h>

#include "engine/net/ServiceUrl.hpp"

namespace {

TEST(ServiceUrl, AcceptsHttpsAnywhereAndHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;  // accepted: the host as parsed
    };
    const Case cases[] = {
        {"https://accounts.example.org/api/v1", true, "accounts.example.org"},
        {"HTTPS://Accounts.Example.org:8443/api/v1", true, "accounts.example.org"},
        {"http://127.0.0.1:8080/api/v1", true, "127.0.0.1"},
        {"http://[::1]:8080/api/v1", true, "[::1]"},
        {"http://localhost/api/v1", true, "localhost"},
        {"http://LocalHost:1/api/v1", true, "localhost"},
        // Plain http elsewhere, however the host is dressed up.
        {"http://accounts.example.org/api/v1", false, ""},
        {"http://127.0.0.1.example.org/api/v1", false, ""},
        {"http://localhost.example.org/api/v1", false, ""},
        {"http://localhost./api/v1", false, ""},
        {"http://10.0.0.1/api/v1", false, ""},
        // User information: the host is what follows the "@".
        {"http://127.0.0.1@example.org/api/v1", false, ""},
        {"http://localhost:80@example.org/api/v1", false, ""},
        {"https://user:secret@accounts.example.org/api/v1", false, ""},
        {"https://user@accounts.example.org/api/v1", false, ""},
        // Other schemes, queries and fragments, zones, junk.
        {"ftp://accounts.example.org/api/v1", false, ""},
        {"file:///etc/passwd", false, ""},
        {"accounts.example.org/api/v1", false, ""},
        {"https://accounts.example.org/api/v1?x=1", false, ""},
        {"https://accounts.example.org/api/v1#top", false, ""},
        {"http://[::1%25lo]/api/v1", false, ""},
        {"https://accounts.example.org/api/v1 ", false, ""},
        {"https://acc ounts.example.org/api/v1", false, ""},
        {"https://accounts.example.org/api/v1\r\nX: 1", false, ""},
        {"", false, ""},
        {"https://", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::ServiceUrlCheck r = engine::CheckServiceUrl(c.url);
        EXPECT_EQ(r.ok, c.ok) << r.problem;
        if (c.ok) {
            EXPECT_EQ(r.host, c.host);
            EXPECT_EQ(r.path, "/api/v1");
            EXPECT_TRUE(r.problem.empty());
        } else {
            EXPECT_FALSE(r.problem.empty());
        }
    }
}

TEST(ServiceUrl, ProblemsSayWhatToChange) {
    EXPECT_NE(engine::CheckServiceUrl("http://example.org/api/v1").problem.find("https://"), std::string::npos);
    EXPECT_NE(engine::CheckServiceUrl("https://a@example.org/api/v1").problem.find("user name"), std::string::npos);
}

}  // namespace
