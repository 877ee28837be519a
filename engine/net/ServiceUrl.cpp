/*
 * Checks a service address with libcurl's URL parser and returns either its URL, host and path or
 * the reason it was refused. The checks run in order and the first failure ends them. An https
 * address may name any host, an http one only this machine, which is why the scheme is judged
 * again once the host is known.
 */
#include "engine/net/ServiceUrl.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// One part of a parsed URL, or none when the URL does not have it.
bool GetPart(CURLU* u, CURLUPart part, std::string& out) {
    // libcurl allocates the text, so it is copied and then released with curl_free. On failure
    // `out` keeps its old value.
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return false;
    out = text;
    curl_free(text);
    return true;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

ServiceUrlCheck Refuse(std::string problem) {
    ServiceUrlCheck r;
    r.problem = std::move(problem);
    return r;
}

}  // namespace

ServiceUrlCheck CheckServiceUrl(std::string_view url) {
    if (url.empty()) return Refuse("the address is empty");
    // Bytes are read as unsigned so that those from 0x80 up do not count as control characters.
    // This also refuses an embedded NUL, at which c_str() below would otherwise cut the address
    // short.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return Refuse("the address contains spaces or control characters");

    UrlHandle u(curl_url());
    if (!u) return Refuse("out of memory");
    const std::string text(url);
    // No scheme guessing: an address without "https://" is refused rather than read as something else.
    if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK)
        return Refuse(std::string("not a valid address (") + curl_url_strerror(rc) + ")");

    std::string scheme, host, ignored;
    GetPart(u.get(), CURLUPART_SCHEME, scheme);
    scheme = Lower(scheme);
    if (scheme != "https" && scheme != "http") return Refuse("only https:// addresses are accepted");
    if (GetPart(u.get(), CURLUPART_USER, ignored) || GetPart(u.get(), CURLUPART_PASSWORD, ignored) ||
        GetPart(u.get(), CURLUPART_OPTIONS, ignored))
        return Refuse("the address must not carry a user name or password");
    if (GetPart(u.get(), CURLUPART_QUERY, ignored) || GetPart(u.get(), CURLUPART_FRAGMENT, ignored))
        return Refuse("the address must not have a query (?) or fragment (#)");
    // The parser keeps the zone apart from the host, so the host checks below would not notice it.
    if (GetPart(u.get(), CURLUPART_ZONEID, ignored)) return Refuse("the address must not name an IPv6 zone");
    if (!GetPart(u.get(), CURLUPART_HOST, host) || host.empty()) return Refuse("the address has no host");
    host = Lower(host);

    if (scheme == "http") {
        static constexpr std::array<std::string_view, 3> kLoopback = {"127.0.0.1", "[::1]", "localhost"};
        if (std::find(kLoopback.begin(), kLoopback.end(), host) == kLoopback.end())
            return Refuse("plain http:// is accepted only to this machine (127.0.0.1, ::1 or localhost); use https://");
    }

    ServiceUrlCheck r;
    // The URL is put together again from the parsed parts, not copied from the input.
    if (!GetPart(u.get(), CURLUPART_URL, r.url)) return Refuse("not a valid address");
    GetPart(u.get(), CURLUPART_PATH, r.path);
    if (r.path.empty()) r.path = "/";
    r.host = std::move(host);
    r.ok = true;
    return r;
}

}  // namespace engine
