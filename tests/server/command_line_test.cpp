// lastline-accounts as an operator runs it: the real program, its output and its exit status, on both stores;
// and `serve` as a real process over plain http on loopback and over TLS.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <regex>

#include "ServerTestSupport.hpp"
#include "game/online/wire/WireRecords.hpp"
#include "server/AccountStore.hpp"
#include "server/Secrets.hpp"
#include "support/Checked.hpp"

namespace accounts {
namespace {

using testing::AccountsExecutable;
using testing::Backend;
using testing::ProcessResult;
using testing::RunProcess;
using testing::TempDir;

// Puts the program's path in front, since `RunProcess` expects it as argv[0]. `args` is taken by
// value, so the caller's list stays as it was.
ProcessResult Accounts(std::vector<std::string> args) {
    args.insert(args.begin(), AccountsExecutable());
    return RunProcess(args);
}

// Each command is a process of its own, so the database is all that carries over from one `Run` to
// the next. Each test starts with an empty one.
class OperatorTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { target = testing::NewDatabase(GetParam(), _folder.path()); }
    // Adds the database after the command's own arguments, so the tests list only what differs
    // between commands.
    ProcessResult Run(std::vector<std::string> args) {
        args.push_back("--database");
        args.push_back(target);
        return Accounts(std::move(args));
    }
    std::string target;

private:
    TempDir _folder;
};

TEST_P(OperatorTest, CommandsChangeWhatTheServiceAnswers) {
    ProcessResult created = Run({"create-account", "soldier@example.org"});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    // The id is read from the last line of the output, as an operator's script could do. The
    // commands below all take it as their argument.
    const std::string account = created.LastLine();
    EXPECT_TRUE(std::regex_match(account, std::regex("[0-9a-f]{32}"))) << created.out;

    ProcessResult issued = Run({"issue-code", account});
    ASSERT_EQ(issued.exitCode, 0) << issued.err;
    const std::string code = issued.LastLine();
    EXPECT_TRUE(IsWellFormedLinkCode(code)) << issued.out;

    ASSERT_EQ(Run({"grant-nft", account, "Bazooka", "5", "--infinite-ammo"}).exitCode, 0);
    ASSERT_EQ(Run({"grant-nft", account, "Stun Gun", "2"}).exitCode, 0);
    ASSERT_EQ(Run({"set-market-link", "https://market.example.org/nft"}).exitCode, 0);

    // The service's side of the same database sees all of it.
    std::unique_ptr<Database> database = Database::Open(target);
    // This store stays open while later commands change the database from other processes, so the
    // checks below also show that it sees changes made after it was opened.
    AccountStore store(*database);
    // Redeems the code without HTTP. The token it gives is what `FindAccount` needs from here on.
    std::optional<LinkResult> link = store.RedeemCode(code);
    ASSERT_HAS_VALUE(link);
    EXPECT_EQ(link->accountId, account);
    const auto granted = store.FindAccount(link->token);
    ASSERT_HAS_VALUE(granted);
    // The "5" and "2" from the command line end up as the level, and --infinite-ammo sets the last
    // field; without it the field is false.
    EXPECT_EQ(granted->nfts.weapons,
              (std::vector<WeaponNFT>{{"Bazooka", 5, 0, 0, true}, {"Stun Gun", 2, 0, 0, false}}));
    EXPECT_EQ(store.MarketLink(), "https://market.example.org/nft");

    ProcessResult revoked = Run({"revoke-nft", account, "bazooka"});
    EXPECT_EQ(revoked.exitCode, 0) << revoked.err;
    const auto afterRevoke = store.FindAccount(link->token);
    ASSERT_HAS_VALUE(afterRevoke);
    EXPECT_EQ(afterRevoke->nfts.weapons, (std::vector<WeaponNFT>{{"Stun Gun", 2, 0, 0, false}}));
    // The first revocation, typed in small letters, already took the Bazooka, so nothing matches
    // now. That counts as a bad argument, hence exit status 2.
    ProcessResult again = Run({"revoke-nft", account, "Bazooka"});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("owns no NFT named Bazooka"), std::string::npos) << again.err;

    ProcessResult signedOut = Run({"revoke-tokens", account});
    EXPECT_EQ(signedOut.exitCode, 0) << signedOut.err;
    EXPECT_NE(signedOut.out.find("revoked 1 token"), std::string::npos) << signedOut.out;
    // The token worked a few lines above, so an empty result here comes from the revocation alone.
    EXPECT_FALSE(store.FindAccount(link->token));

    // An empty argument is allowed and takes the link away.
    ASSERT_EQ(Run({"set-market-link", ""}).exitCode, 0);
    EXPECT_EQ(store.MarketLink(), "");
}

TEST_P(OperatorTest, BadArgumentsExit2WithAMessage) {
    const std::string account = Run({"create-account", "soldier@example.org"}).LastLine();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The levels 0 and 8 lie just outside the allowed 1 to 7, and "five" is not a number at all.
    const Case cases[] = {
        {{"create-account", "no-at-sign"}, "not an email address"},
        {{"create-account", "two@at@example.org"}, "not an email address"},
        {{"create-account", "Soldier@Example.org"}, "exists already"},
        {{"issue-code", "0123456789abcdef0123456789abcdef"}, "no account"},
        {{"grant-nft", account, "Bazooka", "0"}, "level is 1 to 7"},
        {{"grant-nft", account, "Bazooka", "8"}, "level is 1 to 7"},
        {{"grant-nft", account, "Bazooka", "five"}, "LEVEL"},
        {{"grant-nft", account, "", "3"}, "NFT name"},
        {{"grant-nft", "nobody", "Bazooka", "3"}, "no account nobody"},
        {{"revoke-tokens", "nobody"}, "no account nobody"},
        {{"set-market-link", "ftp://market.example.org"}, "http:// or https://"},
        {{"set-market-link", "javascript:alert(1)"}, "http:// or https://"},
        {{"set-market-link", "https:///path-only"}, "http:// or https://"},
    };
    for (const Case& c : cases) {
        ProcessResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        // Looks for a part of the message on standard error, so the rest of the wording may change
        // without breaking the test.
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

// Only the operator tests run once per store. The CommandLine tests below are plain tests that run
// once.
INSTANTIATE_TEST_SUITE_P(Sqlite, OperatorTest, ::testing::Values(Backend::sqlite), testing::StoreName);
INSTANTIATE_TEST_SUITE_P(Postgres, OperatorTest, ::testing::Values(Backend::postgres), testing::StoreName);

TEST(CommandLine, ArgumentsItCannotUseExit2) {
    TempDir folder;
    const std::string db = (folder.path() / "a.sqlite").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{}, "subcommand"},
        {{"frobnicate"}, ""},
        {{"create-account", "a@example.org"}, "--database"},
        {{"serve", "--database", db}, "--listen"},
        {{"serve", "--listen", "0.0.0.0:0", "--database", db}, "plain http only on a loopback address"},
        {{"serve", "--listen", "[::]:0", "--database", db}, "plain http only on a loopback address"},
        {{"serve", "--listen", "127.0.0.1", "--database", db}, "ADDRESS:PORT"},
        {{"serve", "--listen", "127.0.0.1:0", "--cert", "c.pem", "--database", db}, "--cert and --key go together"},
        {{"serve", "--listen", "127.0.0.1:0", "--cert", "/nonexistent/c.pem", "--key", "/nonexistent/k.pem",
          "--database", db},
         "cannot load the TLS certificate"},
        {{"serve", "--listen", "127.0.0.1:0", "--trusted-proxy", "proxy.example.org", "--database", db},
         "--trusted-proxy wants an IP address"},
        {{"serve", "--listen", "127.0.0.1:0", "--threads", "0", "--database", db}, "--threads"},
    };
    for (const Case& c : cases) {
        ProcessResult result = Accounts(c.args);
        EXPECT_EQ(result.exitCode, 2) << (c.args.empty() ? "(none)" : c.args[0]) << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
    // A host that starts with a slash is a folder for a Unix socket to libpq, so the connection
    // fails on the spot and needs no network.
    ProcessResult unreachable =
        Accounts({"create-account", "a@example.org", "--database", "postgresql:///none?host=/nonexistent"});
    EXPECT_EQ(unreachable.exitCode, 1) << "a store it cannot reach is a failure, not a bad argument";
    EXPECT_NE(unreachable.err.find("cannot connect to PostgreSQL"), std::string::npos) << unreachable.err;
    EXPECT_EQ(Accounts({"--help"}).exitCode, 0);
}

// Starts `serve` and reads its first line for the port it got.
struct ServeProcess {
    // The lambda completes the command line before `child` is built from it, because the process
    // starts in that constructor. The result is the program, "serve", then the caller's arguments.
    explicit ServeProcess(std::vector<std::string> args)
        : child([&] {
              args.insert(args.begin(), {AccountsExecutable(), "serve"});
              return args;
          }()) {
        std::smatch match;
        // Waits until the server has printed its first line, so a test has the port before it
        // sends a request.
        banner = child.ReadLine();
        if (std::regex_search(banner, match, std::regex(R"(://[^ ]+:(\d+)/api/v1$)"))) port = std::stoi(match[1]);
    }
    // Its destructor kills a server that is still running, so a test that stops early leaves none
    // behind.
    testing::ChildProcess child;
    std::string banner;
    int port = 0;
};

TEST(CommandLine, ServeAnswersOnLoopbackAndStopsCleanlyOnSigterm) {
    TempDir folder;
    const std::string db = (folder.path() / "a.sqlite").string();
    // The account and the code are made by two earlier processes, so the server can know them only
    // from the database file.
    const std::string account = Accounts({"create-account", "a@example.org", "--database", db}).LastLine();
    const std::string code = Accounts({"issue-code", account, "--database", db}).LastLine();

    ServeProcess serve({"--listen", "127.0.0.1:0", "--database", db});
    ASSERT_GT(serve.port, 0) << serve.banner;
    httplib::Client client("127.0.0.1", serve.port);
    auto linked = client.Post("/api/v1/connectAccount", {{"Authorization", "Bearer "}}, wire::Write(reqBody{code}),
                              "application/json");
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->status, 200);
    const auto linkRecord = wire::Read<walletResponse>(linked->body);
    ASSERT_HAS_VALUE(linkRecord) << linked->body;
    EXPECT_TRUE(linkRecord->success);
    // This path lies outside /api/v1 and is answered without a token.
    auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->body, "ok\n");

    serve.child.Signal(SIGTERM);
    // Each request came on its own connection, so their access-log lines may come in either order.
    std::string log;
    // Reads to the end of the output before waiting for the exit, so the server cannot get stuck
    // on a full pipe. An empty string ends the loop.
    for (std::string line = serve.child.ReadLine(); !line.empty(); line = serve.child.ReadLine())
        log += line + "\n";
    EXPECT_NE(log.find(" POST /api/v1/connectAccount 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" GET /healthz 200 "), std::string::npos) << log;
    // The closing message must be the very last line, so the requests were logged before the
    // server reported that it had stopped.
    EXPECT_TRUE(log.ends_with("lastline-accounts: stopped\n")) << log;
    // Status 0 means the program handled the signal and ended by itself; being killed by it would
    // give -1.
    EXPECT_EQ(serve.child.Wait(), 0);
}

TEST(CommandLine, ServeOverTlsIsTrustedOnlyWithItsCertificate) {
    TempDir folder;
    const std::string cert = (folder.path() / "cert.pem").string(), key = (folder.path() / "key.pem").string();
    ProcessResult made =
        RunProcess({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=localhost", "-addext",
                    "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string db = (folder.path() / "a.sqlite").string();
    ASSERT_EQ(Accounts({"set-market-link", "https://market.example.org/", "--database", db}).exitCode, 0);

    // Declared after `folder`, so the server is killed before the folder with its key and database
    // is removed.
    ServeProcess serve({"--listen", "127.0.0.1:0", "--cert", cert, "--key", key, "--database", db});
    ASSERT_GT(serve.port, 0) << serve.banner;
    EXPECT_NE(serve.banner.find("https://127.0.0.1:"), std::string::npos) << serve.banner;

    httplib::SSLClient trusting("127.0.0.1", serve.port);
    // A self-signed certificate is its own issuer, so the same file serves as the authority to
    // trust.
    trusting.set_ca_cert_path(cert.c_str());
    trusting.enable_server_certificate_verification(true);
    auto link = trusting.Get("/api/v1/getMarketplaceLink", {{"Authorization", "Bearer "}});
    ASSERT_TRUE(link) << httplib::to_string(link.error());
    EXPECT_EQ(wire::Read<marketLinkResponse>(link->body), (marketLinkResponse{"https://market.example.org/", true}));

    httplib::SSLClient stranger("127.0.0.1", serve.port);
    stranger.set_ca_cert_path("/nonexistent");  // trusts nothing, like a game without the private CA
    stranger.enable_server_certificate_verification(true);
    // The handshake fails, so there is no answer of any status and the result is empty.
    EXPECT_FALSE(stranger.Get("/api/v1/getMarketplaceLink"));

    httplib::Client plain("127.0.0.1", serve.port);
    auto cleartext = plain.Get("/api/v1/getMarketplaceLink");
    // Either outcome will do: the connection may break off, or an error may come back. Only a
    // normal 200 would mean that the port speaks plain http.
    EXPECT_TRUE(!cleartext || cleartext->status != 200) << "no plain http on a TLS port";
}

}  // namespace
}  // namespace accounts
