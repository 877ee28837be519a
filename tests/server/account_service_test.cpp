// The account service's endpoints over real HTTP on loopback, against SQLite in a temporary folder and against
// a throwaway PostgreSQL cluster: the same suite for both stores.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "ServerTestSupport.hpp"
#include "game/online/wire/WireRecords.hpp"
#include "server/AccountService.hpp"
#include "server/Secrets.hpp"
#include "support/Checked.hpp"

namespace accounts {
namespace {

using testing::Backend;
using testing::TempDir;

// A service on a free loopback port, served by a thread of its own until the end of the scope.
class RunningService {
public:
    // Binding happens before the thread starts, so `port` already holds the real number when the
    // constructor returns and a client can be pointed at it at once. Port 0 asks the system for a
    // free one, which lets several services run side by side. The thread uses `this`, so the
    // object has to stay in place until the destructor has joined it.
    RunningService(AccountStore& store, ServiceOptions options) : _service(store, std::move(options)) {
        port = _service.Bind("127.0.0.1", 0);
        _thread = std::thread([this] { _service.Run(); });
    }
    // The order matters: `Run` occupies the thread until `Stop` ends it, so joining first would
    // wait forever. Leaving out the join would end the program, because destroying a joinable
    // std::thread calls std::terminate.
    ~RunningService() {
        _service.Stop();
        _thread.join();
    }
    // Holds what `Bind` returned. The fixture requires it to be above 0 before it sends anything.
    int port = -1;

private:
    // Declared before `_thread`, so it is built before the thread that uses it and destroyed after
    // it.
    AccountService _service;
    std::thread _thread;
};

// The part of an HTTP answer the tests look at, copied out of the library's result so that it
// outlives the client that fetched it.
struct Answer {
    int status = 0;  // 0: no answer at all
    std::string body;
};

// Each test gets its own fixture, and with it a new database, service, clock and log, so neither
// codes nor used-up link attempts carry over from one test to the next.
class ServiceTest : public ::testing::TestWithParam<Backend> {
protected:
    // Each step needs the one before: the store works on the open database, and the service on the
    // store. If the port check fails, SetUp returns there and GoogleTest skips the test body, but
    // TearDown still runs.
    void SetUp() override {
        target = testing::NewDatabase(GetParam(), _folder.path());
        database = Database::Open(target);
        store = std::make_unique<AccountStore>(*database);
        service = std::make_unique<RunningService>(*store, Options());
        ASSERT_GT(service->port, 0);
        account = store->CreateAccount("soldier@example.org");
    }
    // The service has to go before the members are destroyed. They are destroyed in reverse order
    // of declaration, so `_log`, `_logMutex` and `clockSeconds` would otherwise vanish while
    // service threads could still call the log and clock callbacks. Resetting a pointer that a
    // test has already reset does nothing.
    void TearDown() override { service.reset(); }

    // The callbacks capture the fixture, so every service built from these options must be stopped
    // before the fixture ends. A test may change the returned copy and start a second service that
    // shares the same clock and log.
    ServiceOptions Options() {
        ServiceOptions options;
        options.threads = 16;
        // Time stands still unless a test changes `clockSeconds`, so a time limit can be crossed
        // without sleeping.
        options.clock = [this] { return std::chrono::steady_clock::time_point{} + std::chrono::seconds(clockSeconds); };
        options.accessLog = [this](std::string_view line) { Logged(line); };
        options.errorLog = [this](std::string_view line) { Logged(line); };
        return options;
    }

    // Runs on the service's threads, several of which may log at once. The line is copied because
    // a string_view does not keep its text alive.
    void Logged(std::string_view line) {
        std::lock_guard lock(_logMutex);
        _log.emplace_back(line);
    }
    // Returns a copy made under the lock, so a test can walk through it while the service goes on
    // logging.
    std::vector<std::string> Log() {
        std::lock_guard lock(_logMutex);
        return _log;
    }

    static std::string Path(std::string_view endpoint) {
        return std::string(wire::kApiBasePath) + std::string(endpoint);
    }

    // As the game sends them: JSON content, and "Bearer " + token (empty on the calls that need none).
    Answer Send(const std::string& method, std::string_view endpoint, const std::string& token = "",
                const std::string& body = "", httplib::Headers extra = {}, int port = 0) {
        // A new client for each call means a new connection for each request, and lets several
        // threads call this at once. Port 0 stands for the fixture's own service; a test with a
        // second service passes that one's port.
        httplib::Client client("127.0.0.1", port ? port : service->port);
        client.set_read_timeout(10, 0);
        httplib::Headers headers = {{"Authorization", "Bearer " + token}};
        // Headers is a multimap, so this adds to the Authorization header and does not replace it.
        // Tests that need a different Authorization header, or none, use a client of their own.
        headers.insert(extra.begin(), extra.end());
        // Anything but "GET" is sent as a POST. A GET ignores `body`.
        httplib::Result result = method == "GET" ? client.Get(Path(endpoint), headers)
                                                 : client.Post(Path(endpoint), headers, body, "application/json");
        // A failed connection or a timeout gives status 0, which equals no HTTP status, so the
        // caller's status check fails and no empty result is dereferenced.
        return result ? Answer{result->status, result->body} : Answer{};
    }

    Answer Link(const std::string& code, httplib::Headers extra = {}, int port = 0) {
        // The token stays empty because linking is the step that hands one out.
        return Send("POST", wire::kConnectAccount, "", wire::Write(reqBody{code}), std::move(extra), port);
    }
    // Every answer of the service is a record the game can read; one that is not fails here, so a check on a
    // default record (no items, not linked) cannot pass by itself.
    walletResponse LinkRecord(const std::string& code) {
        const Answer answer = Link(code);
        const auto read = wire::Read<walletResponse>(answer.body);
        EXPECT_TRUE(read.has_value()) << "not a link record: " << answer.status << " " << answer.body;
        // The failed check above does not end the function: GoogleTest's fatal assertions work
        // only in functions that return void. The default record gives the caller something to go
        // on with.
        return read.value_or(walletResponse{});
    }
    // Issues a fresh code straight from the store and redeems it over HTTP. That costs one of the
    // ten link attempts a client address has per minute, which a test with many links has to count
    // in.
    std::string LinkedToken() {
        walletResponse linked = LinkRecord(store->IssueCode(account));
        EXPECT_TRUE(linked.success) << linked.message;
        return linked.token;
    }
    // The body must be a readable account record whatever the status, so this also serves for
    // refused requests, such as a 401 after a revocation. `status` may be null when the caller
    // does not care.
    AccountResponse AccountOf(const std::string& token, int* status = nullptr) {
        Answer answer = Send("GET", wire::kGetAccountInfo, token);
        if (status) *status = answer.status;
        const auto read = wire::Read<AccountResponse>(answer.body);
        EXPECT_TRUE(read.has_value()) << "not an account record: " << answer.status << " " << answer.body;
        return read.value_or(AccountResponse{});
    }

    std::string target;
    // The order of these three follows who uses whom: the service is destroyed before the store,
    // and the store before the database.
    std::unique_ptr<Database> database;
    std::unique_ptr<AccountStore> store;
    std::unique_ptr<RunningService> service;
    std::string account;
    // Atomic because the service's threads read it through the clock callback while the test
    // thread moves it on.
    std::atomic<int> clockSeconds{1000};

private:
    TempDir _folder;
    // Guards `_log`, which the service's threads fill while the test may be reading it.
    std::mutex _logMutex;
    std::vector<std::string> _log;
};

TEST_P(ServiceTest, ACodeTypedAnyWayLinksAndOnlyHashesAreStored) {
    const std::string code = store->IssueCode(account);
    ASSERT_TRUE(IsWellFormedLinkCode(code)) << code;
    // Adds spaces in front and a line break behind; the loop below then makes the letters small.
    // The service has to undo all of that before it looks the code up.
    std::string typed = "  " + code + "\n";
    // The cast to unsigned char is needed because tolower has undefined behaviour for negative
    // values other than EOF, and plain char may be signed.
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    Answer answer = Link(typed);
    EXPECT_EQ(answer.status, 200);
    const std::optional<walletResponse> read = wire::Read<walletResponse>(answer.body);
    ASSERT_HAS_VALUE(read) << answer.body;
    const walletResponse& linked = *read;
    EXPECT_TRUE(linked.success);
    EXPECT_EQ(linked.accountId, account);
    EXPECT_TRUE(IsWellFormedToken(linked.token)) << linked.token;
    EXPECT_EQ(LinkRecord(store->IssueCode(account)).accountId, account) << "a second game links the same account";

    // Neither the code nor the token rests in the store, only their SHA-256.
    auto db = database->Acquire();
    EXPECT_EQ(db->Query("SELECT 1 FROM tokens WHERE token_hash = $1", {Sha256Hex(linked.token)}).size(), 1u);
    // The hash is that of the code as issued, not as typed, so the typed form was brought back to
    // it before hashing. The row is still there although the code has been redeemed.
    EXPECT_EQ(db->Query("SELECT 1 FROM link_codes WHERE code_hash = $1", {Sha256Hex(code)}).size(), 1u);
    // Looks through every column, not just the hash columns, so a token or code kept in clear in
    // any of these three tables is found even inside a longer text. Null cells hold no text and
    // are skipped.
    for (const char* table : {"tokens", "link_codes", "accounts"})
        for (const SqlRow& row : db->Query(std::string("SELECT * FROM ") + table))
            for (const auto& cell : row.cells)
                if (cell) {
                    EXPECT_EQ(cell->find(linked.token), std::string::npos) << table;
                    EXPECT_EQ(cell->find(code), std::string::npos) << table;
                }
}

TEST_P(ServiceTest, RefusedCodesAnswer200WithAMessageForThePlayer) {
    const std::string used = store->IssueCode(account);
    ASSERT_TRUE(LinkRecord(used).success);
    // A negative lifetime puts the end of validity in the past, so the code is expired from the
    // start and the test need not wait.
    const std::string expired = store->IssueCode(account, /*validSeconds=*/-1);
    std::string neverIssued = store->IssueCode(account);
    // Changes one symbol of a real code: a leading '2' becomes '3', anything else becomes '2'. The
    // result has the same length but differs from the code that was issued.
    neverIssued[0] = neverIssued[0] == '2' ? '3' : '2';
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"used", wire::Write(reqBody{used})},
        {"expired", wire::Write(reqBody{expired})},
        {"never issued", wire::Write(reqBody{neverIssued})},
        {"not a code", wire::Write(reqBody{"hello"})},
        {"a look-alike symbol", wire::Write(reqBody{"OOOOOOOO"})},
        {"empty (the game drops the empty field)", "{}"},
    };
    for (const Case& c : cases) {
        // The six cases, the successful link before them and the broken body after them make eight
        // attempts, which stays under the limit of ten. More than two further cases would start to
        // get 429.
        Answer answer = Send("POST", wire::kConnectAccount, "", c.body);
        EXPECT_EQ(answer.status, 200) << c.what;
        std::optional<walletResponse> refused = wire::Read<walletResponse>(answer.body);
        ASSERT_HAS_VALUE(refused) << c.what << ": " << answer.body;
        EXPECT_FALSE(refused->success) << c.what;
        EXPECT_FALSE(refused->message.empty()) << c.what;
        // A refusal must not carry an account id or a token along with its message.
        EXPECT_TRUE(refused->token.empty() && refused->accountId.empty()) << c.what;
    }
    // JSON that breaks off is a bad request, not a wrong code, hence 400 in place of 200. Even
    // then the body is a record that can be read.
    Answer garbage = Send("POST", wire::kConnectAccount, "", "{\"code\":");
    EXPECT_EQ(garbage.status, 400);
    const auto garbageAnswer = wire::Read<walletResponse>(garbage.body);
    ASSERT_HAS_VALUE(garbageAnswer) << garbage.body;
    EXPECT_FALSE(garbageAnswer->success);
}

TEST_P(ServiceTest, OneCodeIsRedeemedOnceHoweverManyAskAtOnce) {
    const std::string code = store->IssueCode(account);
    std::atomic<int> linked{0}, refused{0};
    std::vector<std::thread> players;
    players.reserve(8);
    // Eight attempts stay under the limit of ten per client address, so no answer is a 429 and the
    // two counts can add up to eight.
    for (int i = 0; i < 8; ++i)
        players.emplace_back([&] {
            Answer answer = Link(code);
            std::optional<walletResponse> record = wire::Read<walletResponse>(answer.body);
            // An answer that is missing, unreadable or not 200 raises neither counter. The totals
            // of 1 and 7 therefore also show that every request got a proper answer.
            if (answer.status == 200 && record && record->success) ++linked;
            if (answer.status == 200 && record && !record->success) ++refused;
        });
    // The threads use local variables by reference, so they must all have ended before the
    // counters are read and the function returns.
    for (std::thread& player : players)
        player.join();
    EXPECT_EQ(linked, 1);
    EXPECT_EQ(refused, 7);
}

TEST_P(ServiceTest, TheAccountAnswerFollowsGrantsAndRevocations) {
    const std::string token = LinkedToken();
    // After the name comes the level, and the last field is infinite ammo, as the grant-nft
    // command fills them.
    store->GrantNft(account, {"Bazooka", 2, 0, 0, false});
    store->GrantNft(account, {"Stun Gun", 3, 4, 50, true});
    store->GrantNft(account, {"bazooka", 5, 0, 0, true});  // a second one of a weapon, in other letters

    int status = 0;
    AccountResponse answer = AccountOf(token, &status);
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.user.accountId, account);
    EXPECT_EQ(answer.user.email, "soldier@example.org");
    EXPECT_EQ(
        answer.user.nfts.weapons,
        (std::vector<WeaponNFT>{{"Bazooka", 2, 0, 0, false}, {"Stun Gun", 3, 4, 50, true}, {"bazooka", 5, 0, 0, true}}))
        << "in the order granted, duplicates kept: the game picks the best";
    // Granted NFTs and the items the game saves are separate lists: a grant must not show up here.
    EXPECT_TRUE(answer.user.inGameItems.weapons.empty());

    // The name matches in any letter case and every match goes, so "Bazooka" and "bazooka" both
    // count and the result is 2.
    EXPECT_EQ(store->RevokeNft(account, "BAZOOKA"), 2);
    EXPECT_EQ(AccountOf(token).user.nfts.weapons, (std::vector<WeaponNFT>{{"Stun Gun", 3, 4, 50, true}}));

    // The scheme in any letter case; the token as it is.
    httplib::Client client("127.0.0.1", service->port);
    // Uses the client directly because `Send` would put its own "Bearer" header in front.
    auto lower = client.Get(Path(wire::kGetAccountInfo), {{"Authorization", "bearer " + token}});
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->status, 200);

    // One game was linked in this test, so exactly one token is revoked.
    EXPECT_EQ(store->RevokeTokens(account), 1);
    AccountOf(token, &status);
    EXPECT_EQ(status, 401) << "a revoked token signs the game out";
}

TEST_P(ServiceTest, RequestsWithoutAGoodTokenAre401) {
    const std::string token = LinkedToken();
    std::string unknown = token;
    // Changes the first symbol so that the token keeps its length but is not the one handed out:
    // 'a' becomes 'b', anything else 'a'.
    unknown[0] = unknown[0] == 'a' ? 'b' : 'a';
    // `Send` always adds an Authorization header, so these cases need a bare client to control it
    // fully.
    httplib::Client client("127.0.0.1", service->port);
    const std::vector<std::pair<const char*, httplib::Headers>> cases = {
        {"no header", {}},
        {"the game's empty token: \"Bearer \"", {{"Authorization", "Bearer "}}},
        {"\"Bearer\" alone", {{"Authorization", "Bearer"}}},
        {"unknown token", {{"Authorization", "Bearer " + unknown}}},
        {"not one of our tokens", {{"Authorization", "Bearer x' OR '1'='1"}}},
        {"another scheme", {{"Authorization", "Basic " + token}}},
        {"no space after the scheme", {{"Authorization", "Bearer" + token}}},
    };
    for (const auto& [what, headers] : cases) {
        // This `account` is the HTTP result and hides the fixture's account id inside the loop.
        auto account = client.Get(Path(wire::kGetAccountInfo), headers);
        ASSERT_TRUE(account) << what;
        EXPECT_EQ(account->status, 401) << what;
        const auto refused = wire::Read<AccountResponse>(account->body);
        ASSERT_HAS_VALUE(refused) << what << ": " << account->body;
        EXPECT_FALSE(refused->success) << what;
        // The body is a valid item list, so the token is the only thing wrong with the post.
        auto items =
            client.Post(Path(wire::kSaveInGameItems), headers, R"({"weapons":["Pistol"]})", "application/json");
        ASSERT_TRUE(items) << what;
        EXPECT_EQ(items->status, 401) << what;
    }
    EXPECT_TRUE(AccountOf(token).user.inGameItems.weapons.empty()) << "no refused post stored anything";
}

TEST_P(ServiceTest, SavedInGameItemsReplaceTheStoredList) {
    const std::string token = LinkedToken();
    auto save = [&](const std::string& body) { return Send("POST", wire::kSaveInGameItems, token, body); };
    // "Pistol" appears twice on purpose: the list must come back with its order and its
    // duplicates.
    Answer saved = save(wire::Write(reqBodyInGameItems{{"Pistol", "M16", "Pistol"}}));
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(wire::Read<baseResponse>(saved.body), baseResponse{true});
    EXPECT_EQ(AccountOf(token).user.inGameItems.weapons, (std::vector<std::string>{"Pistol", "M16", "Pistol"}));

    // A merge would still show the Pistols and the M16 in the next check; only a replacement
    // leaves the Minigun alone.
    EXPECT_EQ(save(wire::Write(reqBodyInGameItems{{"Minigun"}})).status, 200);
    EXPECT_EQ(AccountOf(token).user.inGameItems.weapons, (std::vector<std::string>{"Minigun"}));

    // What the game posts on an account's first sync: an empty list.
    EXPECT_EQ(save(wire::Write(reqBodyInGameItems{})).status, 200);
    EXPECT_TRUE(AccountOf(token).user.inGameItems.weapons.empty());

    EXPECT_EQ(save("not json").status, 400);
    // One character over the longest allowed name, the smallest length that has to be refused.
    EXPECT_EQ(save(wire::Write(reqBodyInGameItems{{std::string(kMaxNameLength + 1, 'x')}})).status, 400);
    EXPECT_EQ(save(wire::Write(reqBodyInGameItems{{"tab\there"}})).status, 400);
    EXPECT_TRUE(AccountOf(token).user.inGameItems.weapons.empty()) << "a refused post changes nothing";
}

TEST_P(ServiceTest, TheMarketplaceLinkIsOfferedOnlyWhileSet) {
    // Yields an optional. An unreadable answer gives an empty one, which equals no record, so the
    // comparisons below fail on it.
    auto link = [&] { return wire::Read<marketLinkResponse>(Send("GET", wire::kGetMarketplaceLink).body); };
    EXPECT_EQ(link(), (marketLinkResponse{"", false}));
    // Changes the store while the service is running: the next request must show the new link
    // without a restart.
    store->SetMarketLink("https://market.example.org/weapons?from=game");
    EXPECT_EQ(link(), (marketLinkResponse{"https://market.example.org/weapons?from=game", true}));
    store->SetMarketLink("");
    EXPECT_EQ(link(), (marketLinkResponse{"", false}));
}

TEST_P(ServiceTest, OversizedAndOverNestedBodiesAreRefused) {
    const std::string code = store->IssueCode(account);
    // The padding alone is 16 KiB, so the whole body is larger than that. It carries a valid code,
    // so the last check can tell whether a refused body was acted on all the same.
    std::string big = R"({"code":")" + code + R"(","pad":")" + std::string(std::size_t{16} * 1024, 'x') + R"("})";
    Answer tooBig = Send("POST", wire::kConnectAccount, "", big);
    EXPECT_EQ(tooBig.status, 413);
    EXPECT_EQ(wire::Read<baseResponse>(tooBig.body), baseResponse{false}) << "still a record the game can read";

    // The brackets match, 100 deep, so the text is well-formed JSON and only its depth is a reason
    // to refuse it.
    std::string deep = R"({"code":")" + code + R"(","x":)" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_EQ(Send("POST", wire::kConnectAccount, "", deep).status, 400);
    EXPECT_TRUE(LinkRecord(code).success) << "the refused bodies did not use the code up";
}

TEST_P(ServiceTest, LinkAttemptsAreLimitedPerClientAddress) {
    // Refused codes use up attempts too: "WRONG0" to "WRONG9" are answered normally and spend all
    // ten.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(Link("WRONG" + std::to_string(i)).status, 200) << i;
    // The code is good, so the 429 can only come from the limit.
    Answer limited = Link(store->IssueCode(account));
    EXPECT_EQ(limited.status, 429);
    const auto refused = wire::Read<walletResponse>(limited.body);
    ASSERT_HAS_VALUE(refused) << limited.body;
    EXPECT_FALSE(refused->message.empty());
    // A client cannot pose as someone else with a header when no proxy is trusted.
    EXPECT_EQ(Link("WRONG", {{"X-Forwarded-For", "203.0.113.9"}}).status, 429);
    // Moves the clock from 1000 to 1061 seconds, just past the one-minute window.
    clockSeconds += 61;
    EXPECT_TRUE(LinkRecord(store->IssueCode(account)).success) << "a minute later it may try again";

    // Behind a trusted proxy the limit is per client the proxy names (the last entry it appended).
    ServiceOptions behindProxy = Options();
    behindProxy.trustedProxy = "127.0.0.1";
    RunningService proxied(*store, behindProxy);
    auto from = [&](const std::string& forwarded) {
        return Link("WRONG", {{"X-Forwarded-For", forwarded}}, proxied.port).status;
    };
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(from("198.51.100.7, 203.0.113.1"), 200) << i;
    EXPECT_EQ(from("203.0.113.1"), 429);
    // The list starts with the client that is already limited but ends with a new one, so the
    // request must pass.
    EXPECT_EQ(from("203.0.113.1, 203.0.113.2"), 200) << "another client behind the same proxy";
}

TEST_P(ServiceTest, TheAccessLogHoldsNoTokenAndNoCode) {
    const std::string code = store->IssueCode(account);
    const std::string token = LinkRecord(code).token;
    ASSERT_FALSE(token.empty());
    AccountOf(token);
    Link("ZZZZ9999");  // a refused code
    Send("GET", wire::kGetAccountInfo, std::string(64, 'f'));
    // No endpoint has this path, so the answer is 404 and the log must say "(other)" where the
    // path would have shown the token.
    Send("GET", "/getAccountInfo/" + token);  // a token pasted into the path
    httplib::Client client("127.0.0.1", service->port);
    client.Get(Path(wire::kGetMarketplaceLink) + "?token=" + token);

    service.reset();  // a request is logged after its answer is sent: let the last lines land
    const std::vector<std::string> log = Log();
    // Two links, two account requests, the unknown path and the marketplace link make six. The
    // error log goes to the same list, so the number also shows that no error was reported.
    ASSERT_EQ(log.size(), 6u);
    for (const std::string& line : log) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(code), std::string::npos) << line;
        EXPECT_EQ(line.find("ZZZZ9999"), std::string::npos) << line;
    }
    // Each request came on a connection of its own, so their lines may land in any order.
    for (const char* logged :
         {" POST /api/v1/connectAccount 200 ", " GET /api/v1/getAccountInfo 200 ", " GET /api/v1/getAccountInfo 401 ",
          " GET (other) 404 ", " GET /api/v1/getMarketplaceLink 200 "})
        EXPECT_TRUE(std::ranges::any_of(log, [&](const std::string& line) { return line.find(logged) != line.npos; }))
            << logged;
}

TEST_P(ServiceTest, ADatabaseFailureIs500ForThatRequestOnly) {
    const std::string token = LinkedToken();
    // Breaks the store behind the running service's back. The account answer needs this table,
    // while the marketplace link does not.
    database->Acquire()->Execute("DROP TABLE nfts");
    Answer broken = Send("GET", wire::kGetAccountInfo, token);
    EXPECT_EQ(broken.status, 500);
    EXPECT_EQ(wire::Read<baseResponse>(broken.body), baseResponse{false});
    EXPECT_EQ(Send("GET", wire::kGetMarketplaceLink).status, 200) << "the service goes on";
    bool reported = false;
    // The service is not stopped first here, so the error line has to be logged by the time both
    // answers are in. The token must not appear in error lines either.
    for (const std::string& line : Log()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        reported |= line.find("/api/v1/getAccountInfo failed: ") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST_P(ServiceTest, AClientThatStopsSendingIsAnsweredAfterTheReadTimeout) {
    ServiceOptions options = Options();
    options.readTimeout = std::chrono::seconds(1);
    RunningService quick(*store, options);
    // A plain socket is used because the HTTP client would send the complete body it announces.
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(quick.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The header promises 100 bytes and only one follows, so the server is left waiting for 99
    // more.
    const std::string half = "POST /api/v1/connectAccount HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{";
    ASSERT_EQ(send(sock, half.data(), half.size(), 0), static_cast<ssize_t>(half.size()));
    // The server gives up on the rest of the body after its 1 s and answers 400; the library's own timeout
    // (5 s) would leave a 3 s wait with nothing.
    timeval patience{3, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    // The buffer starts out zeroed and recv may fill all but its last byte, so the text ends in a
    // null character, which the string_view and the failure message rely on.
    char buffer[512] = {};
    ssize_t got = recv(sock, buffer, sizeof buffer - 1, 0);
    // recv gives -1 when the 3 s run out and 0 when the server closes without a word; both fail
    // here.
    ASSERT_GT(got, 0) << "no answer within 3 s";
    EXPECT_TRUE(std::string_view(buffer).starts_with("HTTP/1.1 400 ")) << buffer;
    close(sock);
}

// Each suite has a single parameter, so the fixed name "store" cannot clash. The prefix tells the
// two stores apart and lets a filter pick one.
INSTANTIATE_TEST_SUITE_P(Sqlite, ServiceTest, ::testing::Values(Backend::sqlite), testing::StoreName);
INSTANTIATE_TEST_SUITE_P(Postgres, ServiceTest, ::testing::Values(Backend::postgres), testing::StoreName);

}  // namespace
}  // namespace accounts
