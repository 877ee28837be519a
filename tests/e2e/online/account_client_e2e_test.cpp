// The game's account client against the real reference service: `lastline-accounts serve` as a process of its
// own on loopback with a SQLite file, set up by its operator commands, and ApiManager in this process, stepped
// frame by frame until each exchange ends. What one side writes the other must read: the marketplace link, a
// link by a code an operator issued, the account's NFTs, the purchased-items post, a revoked NFT, a used code,
// revoked tokens.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServerTestSupport.hpp"
#include "engine/net/CurlHttpClient.hpp"
#include "engine/platform/CredentialStore.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/online/ApiManager.hpp"
#include "support/WorldFixture.hpp"

namespace {

using accounts::testing::ChildProcess;
using accounts::testing::RunProcess;

class AccountClientE2E : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        db = (dir.path() / "accounts.sqlite").string();
        engine::Prefs::Open((dir.path() / "prefs.json").string());
        engine::Credentials::SetStore(std::make_unique<engine::MemoryCredentialStore>());
        std::string problem;
        auto client = engine::CurlHttpClient::Create({}, &problem);
        ASSERT_TRUE(client) << problem;
        engine::Http::SetClient(std::move(client));

        service = std::make_unique<ChildProcess>(
            std::vector<std::string>{LASTLINE_ACCOUNTS_EXE, "serve", "--listen", "127.0.0.1:0", "--database", db});
        // "lastline-accounts: listening on http://127.0.0.1:PORT/api/v1"
        const std::string first = service->ReadLine();
        const auto at = first.find("http://");
        ASSERT_NE(at, std::string::npos) << first;
        url = first.substr(at);
        while (!url.empty() && (url.back() == '\n' || url.back() == '\r'))
            url.pop_back();
    }
    void TearDown() override {
        world.reset();
        engine::Http::SetClient(nullptr);
        engine::Credentials::SetStore(nullptr);
        ApiManager::GameApi::SetUrl("");
        if (service) {
            service->Signal(SIGTERM);
            service->Wait();
        }
        WorldTest::TearDown();
    }

    // An operator command; its last printed line.
    std::string Operator(std::vector<std::string> args) {
        args.insert(args.begin(), LASTLINE_ACCOUNTS_EXE);
        args.push_back("--database");
        args.push_back(db);
        auto r = RunProcess(args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return r.LastLine();
    }


    struct Link {
        bool ended = false, failed = false;
        walletResponse answer;
    };
    Link Connect(ApiManager* api, const std::string& code) {
        Link l;
        api->connectWallet(
            code,
            [&l](const walletResponse& r) {
                l.answer = r;
                l.ended = true;
            },
            [&l] { l.failed = l.ended = true; });
        EXPECT_TRUE(StepUntil([&] { return l.ended; }));
        return l;
    }
    struct Account {
        bool ended = false, failed = false;
        AccountData data;
    };
    Account Fetch(ApiManager* api) {
        Account a;
        api->getAccountInfo(
            [&a](const AccountData& d) {
                a.data = d;
                a.ended = true;
            },
            [&a] { a.failed = a.ended = true; });
        EXPECT_TRUE(StepUntil([&] { return a.ended; }));
        return a;
    }

    accounts::testing::TempDir dir;
    std::string db, url;
    std::unique_ptr<ChildProcess> service;
};

TEST_F(AccountClientE2E, LinkSyncRevokeAndSignOutAgainstTheRealService) {
    const std::string account = Operator({"create-account", "soldier@example.org"});
    Operator({"grant-nft", account, "Bazooka", "5", "--infinite-ammo"});
    Operator({"set-market-link", "https://market.example.org/last-line"});
    const std::string code = Operator({"issue-code", account});
    ASSERT_EQ(code.size(), 8u) << code;

    ASSERT_TRUE(ApiManager::GameApi::SetUrl(url)) << url;
    auto* api = world->CreateObject("ApiManager")->AddComponent<ApiManager>();
    ASSERT_TRUE(StepUntil([&] { return api->isNetLive; }));
    EXPECT_TRUE(api->isNFTLive);
    EXPECT_EQ(engine::Prefs::GetString("MarketplaceLink"), "https://market.example.org/last-line");

    // The code as a player might type it: lower case, spaces around.
    std::string typed = "  " + code + " ";
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Link link = Connect(api, typed);
    ASSERT_FALSE(link.failed);
    ASSERT_TRUE(link.answer.success) << link.answer.message;
    EXPECT_EQ(link.answer.accountId, account);
    EXPECT_EQ(link.answer.token.size(), 64u);
    // What the wallet popup does with a successful link.
    engine::Prefs::SetString("Wallet", link.answer.accountId);
    bool stored = false;
    api->SetToken(link.answer.token, [&](bool) { stored = true; });
    ASSERT_TRUE(StepUntil([&] { return stored; }));

    Account synced = Fetch(api);
    ASSERT_FALSE(synced.failed);
    ASSERT_EQ(synced.data.nfts.weapons.size(), 1u);
    EXPECT_EQ(synced.data.nfts.weapons[0].name, "Bazooka");
    EXPECT_EQ(synced.data.nfts.weapons[0].level, 5);
    EXPECT_TRUE(synced.data.nfts.weapons[0].infiniteAmmo);
    EXPECT_EQ(synced.data.accountId, account);
    EXPECT_TRUE(synced.data.inGameItems.weapons.empty());

    // The first sync's purchased-items post: its answer is only logged; the service's access log shows it too.
    engine::LogCapture log;
    api->PostPurchasedInGameItemsAsync();
    ASSERT_TRUE(StepUntil([&] { return log.Contains({"[Api] Purchased in game items: true"}); }));
    std::string line;
    do
        line = service->ReadLine();
    while (!line.empty() && line.find("/api/v1/saveInGameItems") == std::string::npos);
    EXPECT_NE(line.find(" 200"), std::string::npos) << line;

    // The code was single-use: a second link with it is an answer with success false and a message.
    Link again = Connect(api, code);
    ASSERT_FALSE(again.failed);
    EXPECT_FALSE(again.answer.success);
    EXPECT_FALSE(again.answer.message.empty());

    Operator({"revoke-nft", account, "bazooka"});
    Account revoked = Fetch(api);
    ASSERT_FALSE(revoked.failed);
    EXPECT_TRUE(revoked.data.nfts.weapons.empty());

    Operator({"revoke-tokens", account});
    EXPECT_TRUE(Fetch(api).failed);
}

}  // namespace
