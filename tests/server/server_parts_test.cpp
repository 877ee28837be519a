// The account service's small parts: link codes, tokens, listen addresses, the attempt limit.
#include <gtest/gtest.h>

#include <set>

#include "server/CommandLine.hpp"
#include "server/RateLimiter.hpp"
#include "server/Secrets.hpp"

namespace accounts {
namespace {

// Feeds generated codes and tokens back into their own validators, runs typed and malformed input
// through tables, and drives the limiter with a clock moved by hand, so nothing here waits for
// real time. Each test builds its own data and shares no state with the others. The loops stream
// the failing input into the message, because one assertion line serves many rows.
TEST(Secrets, CodesAndTokensAreFreshAndWellFormed) {
    std::set<std::string> codes, tokens;
    std::set<char> symbols;
    for (int i = 0; i < 2000; ++i) {
        std::string code = NewLinkCode();
        ASSERT_TRUE(IsWellFormedLinkCode(code)) << code;
        codes.insert(code);
        symbols.insert(code.begin(), code.end());
        std::string token = NewToken();
        ASSERT_TRUE(IsWellFormedToken(token)) << token;
        tokens.insert(token);
    }
    // A set drops duplicates, so a full 2000 means no repeat. Evenly drawn codes repeat by chance
    // about once in 550,000 runs: some 2 million pairs over 32^8 codes.
    EXPECT_EQ(codes.size(), 2000u);
    EXPECT_EQ(tokens.size(), 2000u);
    EXPECT_EQ(symbols.size(), kLinkCodeAlphabet.size()) << "all 32 symbols turn up";
    EXPECT_EQ(NewAccountId().size(), 32u);
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Secrets, TypedCodesAreTrimmedAndUpperCased) {
    const std::pair<const char*, const char*> cases[] = {
        {"ab3k7mpq", "AB3K7MPQ"}, {"  AB3K7MPQ\r\n", "AB3K7MPQ"}, {"\tab3K7mpQ ", "AB3K7MPQ"}, {"", ""}, {"  ", ""}};
    for (const auto& [typed, normalised] : cases)
        EXPECT_EQ(NormaliseLinkCode(typed), normalised) << typed;
    // The check does not normalise, so lower case fails here although NormaliseLinkCode would
    // accept it. The last entry has the right length, but its final byte is not ASCII.
    const char* malformed[] = {"AB3K7MP",  "AB3K7MPQR", "AB3K 7MP", "AB0K7MPQ",   "AB1K7MPQ",
                               "ABOK7MPQ", "ABIK7MPQ",  "ab3k7mpq", "AB3K7MP\xc3"};
    for (const char* code : malformed)
        EXPECT_FALSE(IsWellFormedLinkCode(code)) << code;
    EXPECT_FALSE(IsWellFormedToken(std::string(64, 'F'))) << "upper-case hex is not how tokens are made";
}

TEST(ListenAddress, ParsesHostAndPortAndKnowsLoopback) {
    struct Case {
        const char* text = "";
        bool ok = false;
        const char* host = "";
        int port = 0;
        bool loopback = false;
    };
    // Rejected rows leave out the remaining fields, which keep their defaults and are not
    // compared. The example.org row catches a loopback test that only looks at the "127." prefix.
    const Case cases[] = {
        {"127.0.0.1:8443", true, "127.0.0.1", 8443, true},
        {"127.8.9.10:0", true, "127.8.9.10", 0, true},
        {"[::1]:80", true, "::1", 80, true},
        {"localhost:9000", true, "localhost", 9000, true},
        {"0.0.0.0:443", true, "0.0.0.0", 443, false},
        {"[::]:443", true, "::", 443, false},
        {"192.168.1.2:443", true, "192.168.1.2", 443, false},
        {"127.0.0.1.example.org:80", true, "127.0.0.1.example.org", 80, false},
        {"8443", false},
        {"127.0.0.1:", false},
        {":8443", false},
        {"127.0.0.1:65536", false},
        {"127.0.0.1:-1", false},
        {"::1:80", false},
        {"[::1]80", false},
        {"127.0.0.1:80x", false},
    };
    for (const Case& c : cases) {
        std::optional<ListenAddress> parsed = ParseListenAddress(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(parsed->host, c.host) << c.text;
        EXPECT_EQ(parsed->port, c.port) << c.text;
        EXPECT_EQ(IsLoopbackHost(parsed->host), c.loopback) << c.text;
    }
}

TEST(RateLimiter, AllowsNAttemptsInAnySlidingMinute) {
    std::chrono::steady_clock::time_point now{};
    // The lambda reads `now` by reference, so each later `+=` moves the limiter's clock.
    RateLimiter limiter(3, [&] { return now; });
    using std::chrono::seconds;
    EXPECT_TRUE(limiter.Allow("a"));
    now += seconds(20);
    EXPECT_TRUE(limiter.Allow("a"));
    EXPECT_TRUE(limiter.Allow("a"));
    EXPECT_FALSE(limiter.Allow("a"));
    EXPECT_TRUE(limiter.Allow("b")) << "another address has its own budget";
    now += seconds(40);  // the first attempt leaves the window
    EXPECT_TRUE(limiter.Allow("a"));
    EXPECT_FALSE(limiter.Allow("a"));
    now += seconds(19);
    EXPECT_FALSE(limiter.Allow("a")) << "refused attempts do not count, but the two at 20 s are still inside";
    // At 81 s only the attempt allowed at 60 s remains. Had refusals counted, those at 60 s and 79
    // s would fill the budget of three.
    now += seconds(2);
    EXPECT_TRUE(limiter.Allow("a"));
}

}  // namespace
}  // namespace accounts
