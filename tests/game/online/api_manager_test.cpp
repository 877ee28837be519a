// ApiManager against a local account service: the marketplace link at start and its retry, the link and
// account exchanges, every fault ending in its failure path, nothing sent without a service, the token in the
// credential store, and no log line carrying the token.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/net/CurlHttpClient.hpp"
#include "engine/platform/CredentialStore.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/online/ApiManager.hpp"
#include "game/online/FakeService.hpp"
#include "support/TempDir.hpp"
#include "support/WorldFixture.hpp"

namespace {

using GameApi = ApiManager::GameApi;
using online_testing::FakeService;
using online_testing::Seen;

// Drives a real ApiManager in a stepped test world, mostly against the local FakeService, and
// watches both ends: the callbacks and flags on the game side, the recorded requests on the
// service side. Preferences, credential store, HTTP client and service address are process-wide,
// so SetUp installs fresh ones and TearDown clears the client, the store and the address. A
// typical test creates its service, starts a manager, links an account if the exchange needs one,
// and then steps the world until an Outcome has ended. Answers are delivered only while the world
// is stepped, so results are checked after StepUntil.
class ApiManagerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Prefs::Open(data.File("prefs.json"));
        auto store = std::make_unique<engine::MemoryCredentialStore>();
        // Taken before the move below, which hands the store to Credentials. The pointer is valid
        // only until TearDown replaces the store.
        tokens = store.get();
        engine::Credentials::SetStore(std::move(store));
        engine::CurlHttpSettings s;
        s.totalTimeoutMs = 1500;  // the silent service; the real 15 s would only make the test slow
        std::string problem;
        engine::Http::SetClient(engine::CurlHttpClient::Create(s, &problem));
    }
    void TearDown() override {
        // The world goes first, so the manager is destroyed while the client and the store it uses
        // are still installed.
        world.reset();
        engine::Http::SetClient(nullptr);
        engine::Credentials::SetStore(nullptr);
        // The address is static and would otherwise carry over into the next test, where one case
        // relies on there being no service.
        GameApi::SetUrl("");
        WorldTest::TearDown();
    }

    // Safe to call repeatedly in one test: an earlier manager is destroyed before the new one is
    // added. The address has to be set before the step, because Start sends its first request
    // there.
    ApiManager* StartManager(const std::string& url) {
        EXPECT_TRUE(GameApi::SetUrl(url)) << url;
        if (ApiManager* old = ApiManager::Instance()) engine::Destroy(&old->gameObject());
        auto* api = world->CreateObject("ApiManager")->AddComponent<ApiManager>();
        Step();  // Start: the marketplace link goes out
        return api;
    }
    // Sets both halves of a linked account: the id in the preferences and the token in the store.
    // Call it before StartManager when the token must survive, since a start without "Wallet"
    // deletes the token.
    void Link(const std::string& token) {
        engine::Prefs::SetString("Wallet", "acc-1");
        tokens->SaveNow("Token", token);
    }

    // What the callbacks saw.
    struct Outcome {
        int answers = 0, fails = 0;
        walletResponse wallet;
        AccountData account;
        // True after either callback. The tests then compare the counters with exact values, so a
        // callback that fires twice, or both firing, is noticed.
        bool ended() const { return answers + fails > 0; }
    };
    // The callbacks hold the Outcome by reference, so it has to outlive the exchange. The return
    // value of connectWallet is dropped here; the test of a second press calls it directly to
    // check it.
    void Connect(ApiManager* api, Outcome& o, const std::string& code = "AB12CD34") {
        api->connectWallet(
            code,
            [&o](const walletResponse& r) {
                ++o.answers;
                o.wallet = r;
            },
            [&o] { ++o.fails; });
    }
    void Account(ApiManager* api, Outcome& o) {
        api->getAccountInfo(
            [&o](const AccountData& a) {
                ++o.answers;
                o.account = a;
            },
            [&o] { ++o.fails; });
    }

    engine::testing::TempDir data;
    // Not owned; lets a test read and write tokens at once, without going through the manager.
    engine::MemoryCredentialStore* tokens = nullptr;
};

TEST_F(ApiManagerTest, TheMarketplaceLinkAtStartIsStoredAndFlushed) {
    FakeService service;
    ApiManager* api = StartManager(service.url());
    // The request has left but its answer cannot have been handled yet, as that takes further
    // steps.
    EXPECT_FALSE(api->isNetLive);
    ASSERT_TRUE(StepUntil([&] { return api->isNetLive; }));
    EXPECT_TRUE(api->isNFTLive);
    EXPECT_EQ(engine::Prefs::GetString("MarketplaceLink"), "https://market.example.org/last-line");
    // Reading the file itself shows that the link was flushed to disk; GetString alone would also
    // pass on a value held in memory.
    std::ifstream file(data.File("prefs.json"));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("https://market.example.org/last-line"), std::string::npos);
    // Reached: no retry, even after a minute.
    StepSeconds(61);
    EXPECT_EQ(service.Count("/getMarketplaceLink"), 1u);
    const Seen first = service.Last("/getMarketplaceLink");
    EXPECT_EQ(first.method, "GET");
    // With no token the header is the bare scheme. The two checks accept it with or without the
    // trailing blank.
    EXPECT_EQ(first.authorization.rfind("Bearer", 0), 0u);
    EXPECT_EQ(first.authorization.find_first_not_of("Bearer "), std::string::npos) << first.authorization;
}

TEST_F(ApiManagerTest, AMarketWithoutALinkIsReachedButNotLive) {
    FakeService service;
    engine::Prefs::SetString("MarketplaceLink", "https://old.example.org");
    service.market = R"({"link":"","success":false})";
    ApiManager* api = StartManager(service.url());
    // isNetLive says that the service answered, isNFTLive that the answer reported success. Here
    // only the first may become true, and the link stored earlier must stay.
    ASSERT_TRUE(StepUntil([&] { return service.Count("/getMarketplaceLink") == 1 && api->isNetLive; }));
    EXPECT_FALSE(api->isNFTLive);
    EXPECT_EQ(engine::Prefs::GetString("MarketplaceLink"), "https://old.example.org");
    StepSeconds(61);
    EXPECT_EQ(service.Count("/getMarketplaceLink"), 1u);  // success false is an answer: no retry
}

TEST_F(ApiManagerTest, OnlyAWebAddressIsKeptAsTheMarketplaceLink) {
    FakeService service;
    service.market = R"({"link":"file:///etc/passwd","success":true})";
    ApiManager* api = StartManager(service.url());
    ASSERT_TRUE(StepUntil([&] { return api->isNetLive; }));
    // Success is taken from the answer even though its link is turned down, so the flag is set
    // while nothing is stored.
    EXPECT_TRUE(api->isNFTLive);
    EXPECT_FALSE(engine::Prefs::HasKey("MarketplaceLink"));
}

TEST_F(ApiManagerTest, AnUnreachableServiceIsAskedAgainEverySixtySecondsOfGameTime) {
    FakeService service;
    service.Set(503);
    ApiManager* api = StartManager(service.url());
    ASSERT_TRUE(StepUntil([&] { return service.Count("/getMarketplaceLink") == 1 && !api->linkInFlight(); }));
    StepSeconds(1);
    EXPECT_FALSE(api->isNetLive);
    // Paused game time holds the retry back.
    engine::Time::SetTimeScale(0);
    StepSeconds(90);
    EXPECT_EQ(service.Count("/getMarketplaceLink"), 1u);
    engine::Time::SetTimeScale(1);
    // One second passed before the pause and 57 after it, about 58 of the 60 seconds. The count
    // must still be 1 here, and the next wait crosses the limit. Had the paused 90 seconds
    // counted, the second request would already be out.
    StepSeconds(57);
    EXPECT_EQ(service.Count("/getMarketplaceLink"), 1u);
    ASSERT_TRUE(StepUntil([&] { return service.Count("/getMarketplaceLink") == 2; }));
    StepSeconds(1);
    EXPECT_FALSE(api->isNetLive);
    // The service comes up: the next try gets through, and the asking stops.
    service.Set(200);
    // This wait covers the rest of the third interval, so StepUntil must allow nearly a minute of
    // game time.
    ASSERT_TRUE(StepUntil([&] { return api->isNetLive; }));
    EXPECT_EQ(service.Count("/getMarketplaceLink"), 3u);
    EXPECT_TRUE(api->isNFTLive);
    StepSeconds(61);
    EXPECT_EQ(service.Count("/getMarketplaceLink"), 3u);
}

TEST_F(ApiManagerTest, ALinkHandsTheAnswerOverAndKeepsNoToken) {
    FakeService service;
    ApiManager* api = StartManager(service.url());
    Outcome o;
    Connect(api, o);
    EXPECT_TRUE(api->linkInFlight());
    // A second press while the first request is out sends nothing.
    Outcome second;
    // The refusal shows in the return value only: neither callback of the second call may run,
    // which is checked once the first exchange is over.
    EXPECT_FALSE(api->connectWallet(
        "AB12CD34", [&](const walletResponse&) { ++second.answers; }, [&] { ++second.fails; }));
    ASSERT_TRUE(StepUntil([&] { return o.ended(); }));
    EXPECT_EQ(o.answers, 1);
    EXPECT_TRUE(o.wallet.success);
    EXPECT_EQ(o.wallet.accountId, "acc-1");
    EXPECT_EQ(o.wallet.token, "tok-link-5150");
    EXPECT_EQ(api->WalletData.accountId, "acc-1");
    // The token reaches the caller through the callback alone; the copy the manager keeps has it
    // blanked, while the account id stays.
    EXPECT_EQ(api->WalletData.token, "");
    EXPECT_FALSE(api->linkInFlight());
    // Gives a wrongly sent second request time to arrive before the count is checked.
    StepSeconds(0.5f);
    EXPECT_FALSE(second.ended());
    EXPECT_EQ(service.Count("/connectAccount"), 1u);
    const Seen link = service.Last("/connectAccount");
    EXPECT_EQ(link.body, R"({"code":"AB12CD34"})");

    // A refused code is an answer too: the popup shows its message.
    service.link = R"({"success":false,"message":"This code has expired"})";
    Outcome refused;
    Connect(api, refused);
    ASSERT_TRUE(StepUntil([&] { return refused.ended(); }));
    EXPECT_EQ(refused.answers, 1);
    EXPECT_FALSE(refused.wallet.success);
    EXPECT_EQ(refused.wallet.message, "This code has expired");
}

TEST_F(ApiManagerTest, TheAccountRequestGoesOutOnlyWithALinkedAccountAndAToken) {
    FakeService service;
    ApiManager* api = StartManager(service.url());

    Outcome notLinked;  // no "Wallet": fails at once, in the same call
    Account(api, notLinked);
    EXPECT_EQ(notLinked.fails, 1);

    engine::Prefs::SetString("Wallet", "acc-1");  // linked, but the token is gone
    Outcome noToken;
    Account(api, noToken);
    // Unlike the missing account above, a missing token is found out only when the store's answer
    // comes back, so the failure arrives in a later step and not inside the call.
    EXPECT_FALSE(noToken.ended());
    ASSERT_TRUE(StepUntil([&] { return noToken.ended(); }));
    EXPECT_EQ(noToken.fails, 1);
    EXPECT_EQ(service.Count("/getAccountInfo"), 0u);

    Link("tok-acc-8080");
    Outcome linked;
    Account(api, linked);
    ASSERT_TRUE(StepUntil([&] { return linked.ended(); }));
    ASSERT_EQ(linked.answers, 1);
    ASSERT_EQ(linked.account.nfts.weapons.size(), 1u);
    EXPECT_EQ(linked.account.nfts.weapons[0].name, "Bazooka");
    EXPECT_EQ(linked.account.nfts.weapons[0].level, 5);
    EXPECT_TRUE(linked.account.nfts.weapons[0].infiniteAmmo);
    EXPECT_TRUE(api->accountResponse.success);
    EXPECT_EQ(service.Last("/getAccountInfo").authorization, "Bearer tok-acc-8080");
}

// The deciding part is user.nfts: with success true and nfts an object, the answer counts, and
// lists absent inside it read as empty. If nfts is absent or is an array, the exchange fails, so
// an unknown state is not mistaken for owning nothing.
TEST_F(ApiManagerTest, AccountAnswersThatSayNothingOfTheNftsFail) {
    FakeService service;
    ApiManager* api = StartManager(service.url());
    Link("tok-acc-1");
    const struct {
        const char* name;
        std::string answer;
        bool success;
        size_t nfts;
    } cases[] = {
        {"success false", R"({"success":false,"user":{"nfts":{"weapons":[]}}})", false, 0},
        {"no user", R"({"success":true})", false, 0},
        {"no nfts", R"({"success":true,"user":{"inGameItems":{"weapons":["x"]}}})", false, 0},
        {"nfts of the wrong type", R"({"success":true,"user":{"nfts":[1,2]}})", false, 0},
        // No item list reads as an empty one (the lenient rule), which asks for the items post.
        {"no inGameItems", R"({"success":true,"user":{"nfts":{"weapons":[{"name":"Stun Gun","level":2}]}}})", true, 1},
        {"empty nft list", R"({"success":true,"user":{"nfts":{}}})", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.account = c.answer;
        Outcome o;
        Account(api, o);
        ASSERT_TRUE(StepUntil([&] { return o.ended(); }));
        // Exactly one callback per exchange. On failure the Outcome keeps its default account,
        // hence the expected size of 0.
        EXPECT_EQ(o.answers, c.success ? 1 : 0);
        EXPECT_EQ(o.fails, c.success ? 0 : 1);
        EXPECT_EQ(o.account.nfts.weapons.size(), c.nfts);
        EXPECT_TRUE(o.account.inGameItems.weapons.empty());
    }
}

TEST_F(ApiManagerTest, ThePurchasedItemsPostCarriesTheTokenAndAnEmptyList) {
    FakeService service;
    ApiManager* api = StartManager(service.url());
    Link("tok-items-3");
    api->PostPurchasedInGameItemsAsync();
    // The post has no callback, so its arrival at the service is the only sign that it went out.
    ASSERT_TRUE(StepUntil([&] { return service.Count("/saveInGameItems") == 1; }));
    const Seen post = service.Last("/saveInGameItems");
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.authorization, "Bearer tok-items-3");
    EXPECT_EQ(post.body, R"({"weapons":[]})");
}

// Every fault ends in its failure path: no hang, no crash, the retry planned.
TEST_F(ApiManagerTest, FaultsEndInTheFailurePaths) {
    online_testing::FaultyServices faults;
    for (const auto& c : faults.cases()) {
        SCOPED_TRACE(c.name);
        // With both the account and the token in place, the account request really reaches the
        // faulty service instead of failing early on this side.
        Link("tok-fault");
        ApiManager* api = StartManager(c.url);
        Outcome link, account;
        Connect(api, link);
        Account(api, account);
        // The marketplace request from Start has no Outcome, so the wait also asks for an idle
        // client. The service that never answers ends through the 1.5 second timeout from SetUp.
        ASSERT_TRUE(
            StepUntil([&] { return link.ended() && account.ended() && engine::Http::Client().InFlight() == 0; }));
        Step();
        EXPECT_EQ(link.fails, 1);
        EXPECT_EQ(link.answers, 0);
        EXPECT_EQ(account.fails, 1);
        EXPECT_EQ(account.answers, 0);
        EXPECT_FALSE(api->isNetLive);
        EXPECT_FALSE(api->isNFTLive);
        // A pending fetchMarketLink call is the planned retry; without it the manager would stay
        // offline for good.
        EXPECT_TRUE(api->IsInvoking(&ApiManager::fetchMarketLink));
    }
}

// A spy client: records what would be sent and fails it.
class RecordingClient final : public engine::HttpClient {
public:
    // The list belongs to the test, because the client itself is handed over to Http and is out of
    // the test's reach afterwards.
    explicit RecordingClient(std::vector<engine::HttpRequest>* sent) : _sent(sent) {}
    engine::Pending<engine::HttpResponse> Send(engine::HttpRequest r) override {
        _sent->push_back(r);
        // Already completed with a default response, so the caller gets its result without any
        // network.
        return engine::Pending<engine::HttpResponse>::Ready({});
    }
    std::size_t InFlight() const override { return 0; }

private:
    std::vector<engine::HttpRequest>* _sent;
};

TEST_F(ApiManagerTest, WithoutAServiceNothingIsEverSent) {
    std::vector<engine::HttpRequest> sent;
    engine::Http::SetClient(std::make_unique<RecordingClient>(&sent));
    Link("tok-none");
    // Created by hand because StartManager would set an address, and this test needs it empty.
    auto* api = world->CreateObject("ApiManager")->AddComponent<ApiManager>();
    Outcome link, account;
    Connect(api, link);
    Account(api, account);
    api->PostPurchasedInGameItemsAsync();
    api->fetchMarketLink();
    // Longer than two retry intervals of 60 seconds, so a retry that ignored the missing address
    // would show up in the list.
    StepSeconds(130);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(link.fails, 1);
    EXPECT_EQ(account.fails, 1);
    EXPECT_FALSE(api->isNetLive);
    EXPECT_EQ(tokens->LoadNow("Token").value, "tok-none");  // without a service the store is left alone
}

TEST_F(ApiManagerTest, TheTokenIsStoredDeletedAndCleanedUpAtStart) {
    FakeService service;
    ApiManager* api = StartManager(service.url());
    bool persistent = true, done = false;
    api->SetToken("tok-store-1", [&](bool p) {
        persistent = p;
        done = true;
    });
    // Store operations finish in later steps, so the result is looked at only after stepping.
    Step(2);
    ASSERT_TRUE(done);
    EXPECT_FALSE(persistent);  // the memory store of the tests survives no restart
    EXPECT_EQ(tokens->LoadNow("Token").value, "tok-store-1");
    api->DeleteToken();
    Step(2);
    EXPECT_EQ(tokens->LoadNow("Token").value, "");

    // A start with no linked account deletes a token left behind; with one linked, it keeps it.
    tokens->SaveNow("Token", "tok-left");
    // "Wallet" has not been set in this test, so this start finds a token without an account. The
    // Link call further down supplies both, and the same start then leaves the token alone.
    StartManager(service.url());
    Step(2);
    EXPECT_EQ(tokens->LoadNow("Token").value, "");
    Link("tok-kept");
    StartManager(service.url());
    Step(2);
    EXPECT_EQ(tokens->LoadNow("Token").value, "tok-kept");
}

// Every line logged at --verbose (console and file) during a link, an account exchange and a failed one.
TEST_F(ApiManagerTest, NoLogLineCarriesTheToken) {
    engine::testing::TempDir logDir;
    engine::InitLogging(logDir.path().string(), true);
    engine::LogCapture capture;
    {
        // The scope ends the service before the logs are flushed and read.
        FakeService service;
        ApiManager* api = StartManager(service.url());
        ASSERT_TRUE(StepUntil([&] { return api->isNetLive; }));
        Outcome link;
        Connect(api, link, "CODE7777");
        ASSERT_TRUE(StepUntil([&] { return link.ended(); }));
        ASSERT_EQ(link.answers, 1);
        bool stored = false;
        api->SetToken(link.wallet.token, [&](bool) { stored = true; });
        engine::Prefs::SetString("Wallet", link.wallet.accountId);
        ASSERT_TRUE(StepUntil([&] { return stored; }));
        Outcome account;
        Account(api, account);
        ASSERT_TRUE(StepUntil([&] { return account.ended(); }));
        EXPECT_EQ(account.answers, 1);
        // A failed exchange whose error answer echoes the token.
        service.Set(401);
        service.account = R"({"error":"bad token tok-link-5150"})";
        Outcome failed;
        Account(api, failed);
        ASSERT_TRUE(StepUntil([&] { return failed.ended(); }));
        EXPECT_EQ(failed.fails, 1);
        api->PostPurchasedInGameItemsAsync();
        ASSERT_TRUE(StepUntil([&] { return service.Count("/saveInGameItems") == 1; }));
        // The service counts a request before it answers, so the manager needs a little longer to
        // receive the answer and log it.
        StepSeconds(0.2f);
    }
    engine::FlushLogs();
    std::ifstream file(logDir.File("lastline.log"));
    std::stringstream fileText;
    fileText << file.rdbuf();
    // Moves logging out of logDir before that folder goes out of scope, and turns verbose off
    // again.
    engine::InitLogging(data.path().string(), false);

    // These lines must be present first: the searches for the token and the code below would pass
    // just as well on an empty log.
    EXPECT_TRUE(capture.Contains({"[Api] Form upload complete!"}));
    EXPECT_TRUE(capture.Contains({"[Api] Fetch account info success"}));
    EXPECT_TRUE(capture.Contains({"[Http] curl:"}));  // verbose really was on
    EXPECT_NE(fileText.str().find("Fetch account info success"), std::string::npos);
    for (const std::string& line : capture.Lines()) {
        EXPECT_EQ(line.find("tok-link-5150"), std::string::npos) << line;
        EXPECT_EQ(line.find("CODE7777"), std::string::npos) << line;
    }
    EXPECT_EQ(fileText.str().find("tok-link-5150"), std::string::npos);
    EXPECT_EQ(fileText.str().find("CODE7777"), std::string::npos);
}

}  // namespace
