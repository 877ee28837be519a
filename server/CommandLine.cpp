/*
 * Turns the process arguments into one action on the account database and an exit status. The
 * operator commands open the database, make one store call and print the outcome; serving instead
 * checks its listen, TLS and proxy options, opens its own database and runs the HTTP service until
 * a signal or its own end stops it. The address helpers decide what may be listened on and which
 * proxy text is passed to the service. Failures travel up as exceptions and are turned into
 * messages and exit codes in one place at the end, except those that serving reports itself.
 */
#include "server/CommandLine.hpp"

#include <arpa/inet.h>
#include <pthread.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "server/AccountService.hpp"
#include "server/AccountStore.hpp"
#include "server/Database.hpp"

namespace accounts {
namespace {

constexpr int kFailed = 1, kBadArguments = 2;

// An IP literal in the form the service compares peers with (inet_ntop's), or none.
std::optional<std::string> CanonicalAddress(const std::string& text) {
    // Sixteen bytes hold either family: IPv4 fills the first 4, IPv6 all of them.
    unsigned char binary[16];
    char out[INET6_ADDRSTRLEN];
    // Parsing to binary and printing back gives one spelling per address: "0:0:0:0:0:0:0:1" comes
    // out as "::1". Host names fail both families and give none.
    for (int family : {AF_INET, AF_INET6})
        if (inet_pton(family, text.c_str(), binary) == 1 && inet_ntop(family, binary, out, sizeof out)) return out;
    return std::nullopt;
}

// The write end of the pipe that wakes the thread waiting to stop the server; the stop signals' handler writes
// one byte to it (write is safe in a handler).
volatile std::sig_atomic_t g_stopPipe = -1;
constexpr char kSignalled = 's', kEnded = 'e';  // what the byte says

// Runs on the waiting thread, possibly between its read and its look at errno, so errno is put
// back after the write.
extern "C" void OnStopSignal(int) {
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = write(g_stopPipe, &kSignalled, 1);
    errno = saved;
}

// The parser writes straight into these fields, so the initial values here are the defaults for
// options left out.
struct Serve {
    std::string listen, cert, key, trustedProxy;
    int threads = 64;
    std::size_t keepAlive = 1000;
};

// Serves until SIGINT or SIGTERM. The two signals are blocked in every thread but one waiting thread, whose
// handler only writes to a pipe that the thread reads: it stops the server from outside the handler, and the
// server's own threads never see a signal. The server ending by itself writes to the same pipe.
int RunServe(const Serve& options, const std::string& databaseTarget) {
    std::optional<ListenAddress> listen = ParseListenAddress(options.listen);
    if (!listen) {
        std::cerr << "lastline-accounts: --listen wants ADDRESS:PORT (e.g. 127.0.0.1:8443 or [::1]:8443), not "
                  << options.listen << "\n";
        return kBadArguments;
    }
    // True when exactly one of the two is given. After this check, an empty cert alone means plain
    // http.
    if (options.cert.empty() != options.key.empty()) {
        std::cerr << "lastline-accounts: --cert and --key go together\n";
        return kBadArguments;
    }
    if (options.cert.empty() && !IsLoopbackHost(listen->host)) {
        std::cerr << "lastline-accounts: plain http only on a loopback address; give --cert and --key to listen on "
                  << listen->host << " (or put a TLS-terminating proxy in front and listen on 127.0.0.1)\n";
        return kBadArguments;
    }
    ServiceOptions service;
    service.certFile = options.cert;
    service.keyFile = options.key;
    service.threads = options.threads;
    service.keepAliveRequests = options.keepAlive;
    if (!options.trustedProxy.empty()) {
        // The proxy is stored in canonical form because the service compares it as text; a
        // different spelling of the same address would not match a peer.
        std::optional<std::string> proxy = CanonicalAddress(options.trustedProxy);
        if (!proxy) {
            std::cerr << "lastline-accounts: --trusted-proxy wants an IP address, not " << options.trustedProxy << "\n";
            return kBadArguments;
        }
        service.trustedProxy = *proxy;
    }

    // Opened only after the option checks above, so a mistyped option does not leave a new SQLite
    // file behind. A failure here is not caught in this function; it reaches RunCommandLine and
    // exits with 1.
    std::unique_ptr<Database> database = Database::Open(databaseTarget);
    AccountStore store(*database);

    // From the block below until the waiter unblocks them, a SIGINT or SIGTERM stays pending
    // instead of killing the process, so a stop request during startup is acted on once the waiter
    // runs.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before any thread starts, so all inherit it

    std::unique_ptr<AccountService> server;
    // A runtime_error from building the service counts as bad arguments (2), unlike the same type
    // thrown by the database above, which ends as 1.
    try {
        server = std::make_unique<AccountService>(store, service);
    } catch (const std::runtime_error& e) {
        std::cerr << "lastline-accounts: " << e.what() << "\n";
        return kBadArguments;
    }
    // The port printed below is the one Bind returns, not the one asked for, so that with port 0
    // the operator sees the port actually in use.
    const int port = server->Bind(listen->host, listen->port);
    if (port < 0) {
        std::cerr << "lastline-accounts: cannot listen on " << options.listen << "\n";
        return kFailed;
    }
    // Parsing removed the brackets of an IPv6 host; a colon in the host shows they must be put
    // back for the printed URL.
    const bool ipv6 = listen->host.find(':') != std::string::npos;
    std::cout << "lastline-accounts: listening on " << (options.cert.empty() ? "http" : "https") << "://"
              << (ipv6 ? "[" + listen->host + "]" : listen->host) << ":" << port << std::string(wire::kApiBasePath)
              << std::endl;

    int stopPipe[2];
    if (pipe(stopPipe) != 0) {
        std::cerr << "lastline-accounts: cannot make the pipe that stops the server\n";
        return kFailed;
    }
    // Set before the handlers are installed, since the handler writes to whatever descriptor this
    // holds.
    g_stopPipe = stopPipe[1];
    struct sigaction onStop {};
    onStop.sa_handler = OnStopSignal;
    sigemptyset(&onStop.sa_mask);
    struct sigaction previousInt {};
    struct sigaction previousTerm {};
    sigaction(SIGINT, &onStop, &previousInt);
    sigaction(SIGTERM, &onStop, &previousTerm);

    // The lambda uses this function's locals by reference, so the join below must come before any
    // of them goes away.
    std::thread waiter([&] {
        pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);  // the one thread the signals come to
        char why = 0;
        // The handler is installed without SA_RESTART, so a signal makes the blocked read fail
        // with EINTR; the next round then finds the byte the handler wrote. If the read fails
        // otherwise, `why` stays 0 and Stop is not called.
        while (read(stopPipe[0], &why, 1) < 0 && errno == EINTR) {
        }
        if (why == kSignalled) server->Stop();
    });
    server->Run();
    // After a stop by signal this byte simply stays unread in the pipe.
    [[maybe_unused]] const ssize_t written = write(stopPipe[1], &kEnded, 1);  // wakes the waiter if no signal did
    waiter.join();
    // The waiter is gone, so no thread takes the signals any more: they stay blocked and pending from here.
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    g_stopPipe = -1;
    // Closed last: the waiter that reads the pipe has been joined and the handler that writes to
    // it has been replaced.
    close(stopPipe[0]);
    close(stopPipe[1]);
    std::cout << "lastline-accounts: stopped" << std::endl;
    return 0;
}

}  // namespace

// For "[::1]:8443" the "]:" is at index 4, so the host is the 3 characters from index 1, "::1",
// and the port text starts at index 6. Without brackets a second colon is refused, because in
// "::1:8443" nothing shows where the address ends.
std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
    ListenAddress address;
    std::string_view port;
    if (text.starts_with("[")) {
        std::size_t close = text.find("]:");
        if (close == std::string_view::npos) return std::nullopt;
        address.host = std::string(text.substr(1, close - 1));
        port = text.substr(close + 2);
    } else {
        std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos || text.find(':') != colon) return std::nullopt;
        address.host = std::string(text.substr(0, colon));
        port = text.substr(colon + 1);
    }
    // from_chars takes no leading space or "+", reports overflow as an error, and must have
    // consumed the whole text, so "80x" is refused. A minus sign does parse, which is why the
    // range check also tests below 0.
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
    if (address.host.empty() || port.empty() || error != std::errc{} || end != port.data() + port.size() ||
        address.port < 0 || address.port > 65535)
        return std::nullopt;
    return address;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost") return true;
    std::string text(host);
    unsigned char binary[16];
    if (inet_pton(AF_INET, text.c_str(), binary) == 1) return binary[0] == 127;
    if (inet_pton(AF_INET6, text.c_str(), binary) == 1) {
        static const unsigned char kLoopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        return std::equal(binary, binary + 16, kLoopback6);
    }
    return false;
}

int RunCommandLine(int argc, char** argv) {
    CLI::App cli{"Last Line's reference account service: links games to accounts and reports their NFT weapons.",
                 "lastline-accounts"};
    cli.set_version_flag("--version", LASTLINE_VERSION);
    // Exactly one subcommand must be given, so the commands can share variables such as `account`
    // and `name` without overwriting each other.
    cli.require_subcommand(1);
    std::string database;
    // Adds the required --database to a subcommand and returns it, so each add_subcommand call can
    // be wrapped in place.
    auto withDatabase = [&](CLI::App* command) {
        command->add_option("--database", database, "a SQLite file (created if missing) or a postgresql:// URL")
            ->required();
        return command;
    };

    Serve serve;
    CLI::App* serveCommand = withDatabase(cli.add_subcommand("serve", "serve the game's web API under /api/v1"));
    serveCommand->add_option("--listen", serve.listen, "ADDRESS:PORT to listen on (port 0: any free port)")->required();
    serveCommand->add_option("--cert", serve.cert, "TLS certificate chain (PEM); without it plain http, loopback only");
    serveCommand->add_option("--key", serve.key, "TLS private key (PEM)");
    serveCommand->add_option("--trusted-proxy", serve.trustedProxy,
                             "the proxy's IP address whose X-Forwarded-For names the client");
    serveCommand->add_option("--threads", serve.threads, "worker threads: connections served at once")
        ->check(CLI::Range(1, 4096));
    serveCommand->add_option("--keep-alive-requests", serve.keepAlive, "requests per kept-alive connection")
        ->check(CLI::Range(1, 1'000'000));

    std::string email, account, name, url;
    int level = 0;
    bool infiniteAmmo = false;
    CLI::App* create = withDatabase(cli.add_subcommand("create-account", "make an account; prints its id last"));
    create->add_option("EMAIL", email, "the account's email address")->required();
    CLI::App* issue = withDatabase(
        cli.add_subcommand("issue-code", "a one-time link code for the account, valid 10 minutes; printed last"));
    issue->add_option("ACCOUNT", account, "the account id")->required();
    CLI::App* grant = withDatabase(cli.add_subcommand("grant-nft", "give the account an NFT weapon"));
    grant->add_option("ACCOUNT", account, "the account id")->required();
    grant->add_option("NAME", name, "the weapon's name as the game calls the gun (letter case does not matter)")
        ->required();
    // The parser only insists on an integer; the 1 to 7 of the help text is not checked here, and
    // the number goes on to GrantNft as typed.
    grant->add_option("LEVEL", level, "the weapon's level, 1 to 7")->required();
    grant->add_flag("--infinite-ammo", infiniteAmmo, "the weapon never runs out of ammunition");
    CLI::App* revoke = withDatabase(cli.add_subcommand("revoke-nft", "take every NFT of that name from the account"));
    revoke->add_option("ACCOUNT", account, "the account id")->required();
    revoke->add_option("NAME", name, "the weapon's name")->required();
    CLI::App* market = withDatabase(
        cli.add_subcommand("set-market-link", "the marketplace address the game offers (\"\" takes it down)"));
    market->add_option("URL", url, "an http:// or https:// address, or \"\"")->required();
    CLI::App* revokeTokens =
        withDatabase(cli.add_subcommand("revoke-tokens", "sign every game linked to the account out"));
    revokeTokens->add_option("ACCOUNT", account, "the account id")->required();

    // The help and version requests derive from ParseError, so they must be caught first; cli.exit
    // prints their text and gives status 0. Real parse errors get 2 in place of CLI11's own codes.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "lastline-accounts: " << e.what() << "\n"
                  << "Run with --help for the commands.\n";
        return kBadArguments;
    }

    try {
        if (serveCommand->parsed()) return RunServe(serve, database);
        // The store keeps a reference to the database, so the database is declared first and
        // destroyed last.
        std::unique_ptr<Database> db = Database::Open(database);
        AccountStore store(*db);
        if (create->parsed()) {
            std::string id = store.CreateAccount(email);
            std::cout << "created the account of " << email << ":\n" << id << "\n";
        } else if (issue->parsed()) {
            // Uses the default lifetime, 10 * 60 = 600 seconds. The "10 minutes" here and in the
            // command's help are plain text and must be changed along with that constant.
            std::string code = store.IssueCode(account);
            std::cout << "link code for account " << account << ", valid 10 minutes, single use:\n" << code << "\n";
        } else if (grant->parsed()) {
            store.GrantNft(account, WeaponNFT{name, level, 0, 0, infiniteAmmo});
            std::cout << "granted " << name << " at level " << level
                      << (infiniteAmmo ? " with infinite ammunition" : "") << " to account " << account << "\n";
        } else if (revoke->parsed()) {
            int removed = store.RevokeNft(account, name);
            // Nothing removed is treated as a wrong name and exits with 2, whereas revoke-tokens
            // below reports a count of 0 as success.
            if (removed == 0) {
                std::cerr << "lastline-accounts: account " << account << " owns no NFT named " << name << "\n";
                return kBadArguments;
            }
            std::cout << "revoked " << removed << " NFT" << (removed == 1 ? "" : "s") << " named " << name
                      << " from account " << account << "\n";
        } else if (market->parsed()) {
            store.SetMarketLink(url);
            std::cout << (url.empty() ? "the marketplace link is taken down" : "the marketplace link is " + url)
                      << "\n";
        } else if (revokeTokens->parsed()) {
            int revoked = store.RevokeTokens(account);
            std::cout << "revoked " << revoked << " token" << (revoked == 1 ? "" : "s") << " of account " << account
                      << "\n";
        }
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "lastline-accounts: " << e.what() << "\n";
        return kBadArguments;
    } catch (const std::exception& e) {
        std::cerr << "lastline-accounts: " << e.what() << "\n";
        return kFailed;
    }
}

}  // namespace accounts
