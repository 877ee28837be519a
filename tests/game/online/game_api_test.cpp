// The requests GameApi builds: addresses, methods, headers and bodies, the body post-processing, and the address
// rule.
#include <gtest/gtest.h>

#include "game/online/ApiManager.hpp"

namespace {

using GameApi = ApiManager::GameApi;

// Checks what GameApi produces without sending anything: the builders return a request whose
// fields are compared one by one, and the text and address rules are called directly. The service
// address is static, so the fixture sets it for the endpoint test and clears it afterwards, while
// the other tests run without a fixture. Header returns the first header with exactly the given
// name.
std::string Header(const engine::HttpRequest& r, const std::string& name) {
    for (const auto& [n, v] : r.headers)
        if (n == name) return v;
    // A marker instead of an empty string, so a missing header can be told from one with an empty
    // value.
    return "<absent>";
}

class GameApiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GameApi::SetUrl("https://accounts.example.org/api/v1")); }
    // The address test at the end expects to find no address set, so it must not be left behind
    // here.
    void TearDown() override { GameApi::SetUrl(""); }
};

TEST_F(GameApiTest, TheFourEndpointsAsTheServiceExpectsThem) {
    struct Case {
        const char* name = "";
        engine::HttpRequest request;
        const char* method = "";
        const char* path = "";
        const char* authorization = "";
        const char* body = "";
    };
    const Case cases[] = {
        {"link", GameApi::walletConnect(reqBody{"AB12CD34"}), "POST", "/connectAccount", "Bearer ",
         R"({"code":"AB12CD34"})"},
        // An empty code is an empty string field, which the post-processing drops.
        {"link, empty code", GameApi::walletConnect(reqBody{""}), "POST", "/connectAccount", "Bearer ", "{}"},
        {"account", GameApi::getAccountInfo("t0k"), "GET", "/getAccountInfo", "Bearer t0k", ""},
        {"account, empty token", GameApi::getAccountInfo(""), "GET", "/getAccountInfo", "Bearer ", ""},
        {"marketplace link", GameApi::getMarketplaceLink(), "GET", "/getMarketplaceLink", "Bearer ", ""},
        {"purchased items", GameApi::postPurchasedInGameItems("t0k", reqBodyInGameItems{}), "POST", "/saveInGameItems",
         "Bearer t0k", R"({"weapons":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request.method, c.method);
        EXPECT_EQ(c.request.url, std::string("https://accounts.example.org/api/v1") + c.path);
        EXPECT_EQ(Header(c.request, "Content-Type"), "application/json");
        // An empty token still yields the header with the bare scheme; only a token that is not
        // given at all leaves it out.
        EXPECT_EQ(Header(c.request, "Authorization"), c.authorization);
        EXPECT_EQ(c.request.body, c.body);
    }
    // No token given at all: no Authorization header.
    EXPECT_EQ(Header(GameApi::asyncRequest("GET", GameApi::url(), "/x", std::nullopt), "Authorization"), "<absent>");
}

// Each dropped field takes one comma with it so the rest stays valid JSON: the comma after it for
// a first field, the one before it for a last field. Empty lists, zeros, false and a string of
// escaped quotes are not empty strings and stay. The last case shows placeholder field names being
// turned into names with a hyphen.
TEST(GameApiPostData, DropsEmptyStringFieldsWithOneNeighbouringComma) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"a":"","b":"x","c":1})", R"({"b":"x","c":1})"},                     // first
        {R"({"a":"x","b":"","c":1})", R"({"a":"x","c":1})"},                     // middle
        {R"({"a":"x","c":1,"b":""})", R"({"a":"x","c":1})"},                     // last
        {R"({"code":""})", "{}"},                                                // the only field
        {R"({"a":"","b":""})", "{}"},                                            // all of them
        {R"({"a":"x","b":" ","c":"\"\""})", R"({"a":"x","b":" ","c":"\"\""})"},  // other values untouched
        {R"({"a":[],"b":0,"c":false})", R"({"a":[],"b":0,"c":false})"},
        {R"({"w":{"x":"","y":"1"}})", R"({"w":{"y":"1"}})"},  // inside a nested record too
        {R"({"thisShouldBeENHyphenUS":"Hi","thisShouldBeZHHyphenCN":"Ni hao"})", R"({"en-US":"Hi","zh-CN":"Ni hao"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(GameApi::HandlePostData(c.in), c.out);
    }
}

TEST(GameApiUrl, ABaseAddressIsAServiceAddressEndingInApiV1) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://accounts.example.org/api/v1", true},
        {"https://accounts.example.org/lastline/api/v1", true},
        {"http://127.0.0.1:8443/api/v1", true},
        {"https://accounts.example.org/api/v1/", false},
        {"https://accounts.example.org/api/v2", false},
        {"https://accounts.example.org/", false},
        {"http://accounts.example.org/api/v1", false},
        {"http://127.0.0.1.example.org/api/v1", false},
        {"https://me@accounts.example.org/api/v1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // CheckUrl returns the reason for a refusal, and an empty text means the address is
        // accepted.
        std::string problem = GameApi::CheckUrl(c.url);
        EXPECT_EQ(problem.empty(), c.ok) << problem;
    }
    std::string problem;
    // SetUrl hands out the reason through its optional second argument, and the text has to name
    // the scheme that would be accepted.
    EXPECT_FALSE(GameApi::SetUrl("http://example.org/api/v1", &problem));
    EXPECT_NE(problem.find("https://"), std::string::npos);
    EXPECT_EQ(GameApi::url(), "");  // a refused address changes nothing
}

}  // namespace
