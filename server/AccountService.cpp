#include "server/AccountService.hpp"

#include <httplib.h>

#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "game/online/wire/WireRecords.hpp"
#include "server/Text.hpp"

namespace accounts {
namespace {

const std::string kApi(wire::kApiBasePath);
const std::string kConnectPath = kApi + std::string(wire::kConnectAccount);
const std::string kAccountPath = kApi + std::string(wire::kGetAccountInfo);
const std::string kMarketPath = kApi + std::string(wire::kGetMarketplaceLink);
const std::string kItemsPath = kApi + std::string(wire::kSaveInGameItems);
const std::string kHealthPath = "/healthz";

constexpr const char* kBadCodeMessage = "Code not valid: wrong, used or expired";
constexpr const char* kTooManyMessage = "Too many attempts: wait a minute and try again";
constexpr const char* kUnreadableMessage = "The request could not be read";
constexpr std::size_t kMaxInGameItems = 256;

void Answer(httplib::Response& res, int status, const std::string& json) {
    res.status = status;
    res.set_content(json, "application/json");    // the library copies it either way
    res.set_header("Cache-Control", "no-store");  // answers carry tokens and account data
}

void Unauthorized(httplib::Response& res, const std::string& json) {
    Answer(res, 401, json);
    res.set_header("WWW-Authenticate", "Bearer");
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "Bearer <token>", the scheme in any letter case. The game sends "Bearer " and an empty token on the calls
// that need none, and cpp-httplib drops the trailing space, so "Bearer" alone is no token: refused here
// before any lookup.
std::optional<std::string> BearerToken(const httplib::Request& req) {
    const std::string value = req.get_header_value("Authorization");
    std::string_view rest(value);
    if (rest.size() < 6 || !EqualsIgnoringCase(rest.substr(0, 6), "Bearer")) return std::nullopt;
    rest.remove_prefix(6);
    if (rest.empty() || rest.front() != ' ') return std::nullopt;
    rest = TrimSpace(rest);
    if (rest.empty()) return std::nullopt;
    return std::string(rest);
}

// The access log names only the service's own paths: anything else a client sends (a token pasted into
// a path, say) is logged as "(other)", so no secret reaches the log through a mistyped address.
std::string_view LoggedPath(const std::string& path) {
    for (const std::string* known : {&kConnectPath, &kAccountPath, &kMarketPath, &kItemsPath, &kHealthPath})
        if (path == *known) return *known;
    return "(other)";
}

std::string_view LoggedMethod(const std::string& method) {
    for (std::string_view known : {"GET", "POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH"})
        if (method == known) return known;
    return "(other)";
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text.data();
}

// One write per line and no lock: Linux keeps each write to a file or a pipe whole (lines are far below
// PIPE_BUF), so lines from many threads never interleave, and no thread waits on another's write.
void WriteLine(int fd, std::string_view line) {
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
    for (std::string_view rest(text); !rest.empty();) {
        ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // a closed log is no reason to fail a request
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Set when routing begins, read by the access log after the answer is written: both run on the worker
// thread that serves the request.
thread_local std::chrono::steady_clock::time_point tRequestStart{};

}  // namespace

AccountService::AccountService(AccountStore& store, ServiceOptions options)
    : _store(store), _options(std::move(options)), _linkAttempts(_options.linkAttemptsPerMinute, _options.clock) {
    if (!_options.accessLog) _options.accessLog = [](std::string_view line) { WriteLine(STDOUT_FILENO, line); };
    if (!_options.errorLog) _options.errorLog = [](std::string_view line) { WriteLine(STDERR_FILENO, line); };
    if (!_options.certFile.empty() || !_options.keyFile.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(_options.certFile.c_str(), _options.keyFile.c_str());
        if (!tls->is_valid())
            throw std::runtime_error("cannot load the TLS certificate " + _options.certFile + " or key " +
                                     _options.keyFile);
        _http = std::move(tls);
    } else {
        _http = std::make_unique<httplib::Server>();
    }
    // The library's compiled-in defaults (5 requests per connection, Nagle on, a pool of one thread per
    // core) hold it near 500 requests a second on loopback: tune at run time, as #defines do not reach a
    // library built by the distribution.
    const int threads = _options.threads;
    _http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    _http->set_tcp_nodelay(true);
    _http->set_keep_alive_max_count(_options.keepAliveRequests);
    _http->set_keep_alive_timeout(_options.keepAliveTimeout.count());
    _http->set_read_timeout(_options.readTimeout.count(), 0);
    _http->set_write_timeout(_options.readTimeout.count(), 0);
    _http->set_payload_max_length(_options.maxBodyBytes);
    Route();
}

AccountService::~AccountService() {
    Stop();
}

std::string AccountService::ClientAddress(const httplib::Request& req) const {
    if (!_options.trustedProxy.empty() && req.remote_addr == _options.trustedProxy) {
        // A proxy appends the address it saw to the list; only the last entry of the last header is its own
        // word, anything before it came from the client.
        if (std::size_t headers = req.get_header_value_count("X-Forwarded-For"); headers > 0) {
            std::string value = req.get_header_value("X-Forwarded-For", headers - 1);
            std::size_t comma = value.rfind(',');
            std::string_view last = std::string_view(value).substr(comma == std::string::npos ? 0 : comma + 1);
            last = TrimSpace(last);
            if (!last.empty() && IsPrintable(last)) return std::string(last);
        }
    }
    return req.remote_addr;
}

void AccountService::Route() {
    httplib::Server& http = *_http;

    http.Post(kConnectPath, [this](const httplib::Request& req, httplib::Response& res) {
        if (!_linkAttempts.Allow(ClientAddress(req))) {
            Answer(res, 429, wire::Write(walletResponse{false, "", "", kTooManyMessage}));
            res.set_header("Retry-After", "60");
            return;
        }
        std::optional<reqBody> body = wire::Read<reqBody>(req.body);
        if (!body) return Answer(res, 400, wire::Write(walletResponse{false, "", "", kUnreadableMessage}));
        std::optional<LinkResult> link = _store.RedeemCode(body->code);
        if (!link) return Answer(res, 200, wire::Write(walletResponse{false, "", "", kBadCodeMessage}));
        Answer(res, 200, wire::Write(walletResponse{true, link->accountId, link->token, ""}));
    });

    http.Get(kAccountPath, [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<std::string> token = BearerToken(req);
        std::optional<AccountData> account = token ? _store.FindAccount(*token) : std::nullopt;
        if (!account) return Unauthorized(res, wire::Write(AccountResponse{}));
        Answer(res, 200, wire::Write(AccountResponse{true, std::move(*account)}));
    });

    http.Get(kMarketPath, [this](const httplib::Request&, httplib::Response& res) {
        std::string link = _store.MarketLink();
        const bool any = !link.empty();
        Answer(res, 200, wire::Write(marketLinkResponse{std::move(link), any}));
    });

    http.Post(kItemsPath, [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<std::string> token = BearerToken(req);
        if (!token) return Unauthorized(res, wire::Write(baseResponse{}));
        std::optional<reqBodyInGameItems> body = wire::Read<reqBodyInGameItems>(req.body);
        const bool sane = body && body->weapons.size() <= kMaxInGameItems &&
                          std::ranges::all_of(body->weapons, [](const std::string& name) {
                              return name.size() <= kMaxNameLength && IsPrintable(name);
                          });
        if (!sane) return Answer(res, 400, wire::Write(baseResponse{}));
        if (!_store.SaveInGameItems(*token, body->weapons)) return Unauthorized(res, wire::Write(baseResponse{}));
        Answer(res, 200, wire::Write(baseResponse{true}));
    });

    // Liveness for a load balancer, and the ceiling of the HTTP layer in the benchmark: a constant answer
    // that touches no database.
    http.Get(kHealthPath,
             [](const httplib::Request&, httplib::Response& res) { res.set_content("ok\n", "text/plain"); });

    // Every error answer is a record the game can read, also those the library makes itself (404, 413).
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(wire::Write(baseResponse{}), "application/json");
        return httplib::Server::HandlerResponse::Handled;
    }));
    http.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(std::move(error));
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        _options.errorLog(UtcNow() + " " + std::string(LoggedMethod(req.method)) + " " +
                          std::string(LoggedPath(req.path)) + " failed: " + what);
        res.status = 500;
        res.set_content(wire::Write(baseResponse{}), "application/json");
    });

    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tRequestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::string elapsed = "-";
        if (tRequestStart != std::chrono::steady_clock::time_point{}) {
            auto us =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - tRequestStart);
            elapsed = std::to_string(us.count() / 1000) + "." + std::to_string(us.count() / 100 % 10) + "ms";
            tRequestStart = {};
        }
        _options.accessLog(UtcNow() + " " + std::string(LoggedMethod(req.method)) + " " +
                           std::string(LoggedPath(req.path)) + " " + std::to_string(res.status) + " " + elapsed);
    });
}

int AccountService::Bind(const std::string& host, int port) {
    if (port == 0) return _http->bind_to_any_port(host);
    return _http->bind_to_port(host, port) ? port : -1;
}

void AccountService::Run() {
    _runState = 1;
    if (!_stopping) _http->listen_after_bind();
    _runState = 2;
}

void AccountService::Stop() {
    _stopping = true;
    // The library ignores a stop that comes before its accept loop has begun; wait for the loop (or for Run
    // to give up on its own), so a stop right after start is never lost.
    while (_runState == 1 && !_http->is_running())
        std::this_thread::yield();
    _http->stop();
}

}  // namespace accounts
