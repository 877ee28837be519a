// Sections: the service address · requests (GameApi) · the manager · the routines · the token
#include "game/online/ApiManager.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

#include "engine/net/ServiceUrl.hpp"
#include "engine/platform/CredentialStore.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Prefs.hpp"

namespace {

// "Token" names an entry of the credential store; the two names after it are entries of the
// preferences. An empty "Wallet" preference is what Start and getAccountInfo take as no linked
// account.
constexpr const char* kTokenKey = "Token";
constexpr const char* kWalletKey = "Wallet";
constexpr const char* kMarketplaceLinkKey = "MarketplaceLink";

spdlog::logger& Log() {
    return engine::Log("Api");
}

// The build's LASTLINE_API_URL, written by game/online/settings.cmake.
constexpr const char* kBuildUrl =
#include "ApiUrl.inc"
    ;

// Each search goes on behind the text just put in, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty string is found at every position and the
// loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test has to come first, because std::equal reads as many characters of `text` as
    // `prefix` has. The casts keep bytes above 127 from reaching std::tolower as negative numbers,
    // which is undefined.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The marketplace link is opened in the player's browser, so only web addresses are kept.
bool IsWebLink(std::string_view link) {
    return StartsWithNoCase(link, "https://") || StartsWithNoCase(link, "http://");
}

// The answer holds the account's NFT list (maybe empty). An answer without one says nothing about what the
// account owns, so the sync treats it as a failed request: NFT guns locked but their levels kept, and the next
// good answer restores them, instead of resetting them to level 1 on a service's slip.
bool HasNftList(const std::string& body) {
    // Works on the raw body because the record's `nfts` member exists whether or not the answer
    // had one. {"user":{"nfts":{}}} passes as an empty list; {"user":{}} and an `nfts` that is
    // null or an array do not.
    auto json = engine::ParseJson(body, "account answer", wire::kMaxDepth);
    if (!json || !json->is_object()) return false;
    auto user = json->find("user");
    if (user == json->end() || !user->is_object()) return false;
    auto nfts = user->find("nfts");
    return nfts != user->end() && nfts->is_object();
}

// The one place the base address is kept. It is filled from the build's address at first use, and
// the reference is writable, so what SetUrl assigns is what url() returns from then on. CheckUrl
// runs inside this initializer and so must not call url() or CurrentUrl() itself.
std::string& CurrentUrl() {
    static std::string url = [] {
        std::string normalized;
        if (std::string_view(kBuildUrl).empty()) return std::string();
        if (std::string problem = ApiManager::GameApi::CheckUrl(kBuildUrl, &normalized); !problem.empty()) {
            // The configure step checks the same rule, so this only happens with a hand-edited build.
            Log().error("the build's account service address is refused ({}); no account service", problem);
            return std::string();
        }
        return normalized;
    }();
    return url;
}

}  // namespace

// ---------------------------------------------------------------------------
// the service address

const std::string& ApiManager::GameApi::url() {
    return CurrentUrl();
}

// The address is replaced only after it passed the check, so a refused one leaves the old service
// in use. `problem` is written only on refusal.
bool ApiManager::GameApi::SetUrl(std::string_view address, std::string* problem) {
    if (address.empty()) {
        CurrentUrl().clear();
        return true;
    }
    std::string normalized;
    std::string why = CheckUrl(address, &normalized);
    if (!why.empty()) {
        if (problem) *problem = why;
        return false;
    }
    CurrentUrl() = normalized;
    return true;
}

std::string ApiManager::GameApi::CheckUrl(std::string_view address, std::string* normalized) {
    engine::ServiceUrlCheck c = engine::CheckServiceUrl(address);
    if (!c.ok) return c.problem;
    // Only the end of the path is compared, so a service may sit below a prefix: "/game/api/v1" is
    // accepted, "/api/v2" is not. `normalized` stays untouched when either check refuses.
    if (!c.path.ends_with(wire::kApiBasePath))
        return "the address's path must end in " + std::string(wire::kApiBasePath) + " (it is " + c.path + ")";
    if (normalized) *normalized = c.url;
    return {};
}

// ---------------------------------------------------------------------------
// requests (GameApi)

engine::HttpRequest ApiManager::GameApi::asyncRequest(std::string_view method, std::string_view url,
                                                      std::string_view api, std::optional<std::string_view> token) {
    Log().debug("api: {}", api);
    engine::HttpRequest r;
    r.method = std::string(method);
    // Plain joining with no separator added, so `api` has to bring its own leading slash. The
    // request holds its own copy of the address; a later SetUrl does not redirect it.
    r.url = std::string(url) + std::string(api);
    r.headers.emplace_back("Content-Type", "application/json");
    if (token) r.headers.emplace_back("Authorization", "Bearer " + std::string(*token));
    return r;
}

std::string ApiManager::GameApi::HandlePostData(std::string oldData) {
    // The placeholders stand in for hyphens, which a C++ member name cannot contain. This is a
    // replacement in the whole text, so it would also change a value that contains one of them.
    ReplaceAll(oldData, "thisShouldBeENHyphenUS", "en-US");
    ReplaceAll(oldData, "thisShouldBeZHHyphenCN", "zh-CN");
    // In this order: an empty field with the comma after it, then one with the comma before it (the last
    // field), then one standing alone (the only field).
    static const std::regex withCommaAfter(R"re("\w+?":"",)re");
    static const std::regex withCommaBefore(R"re(,"\w+?":"")re");
    static const std::regex alone(R"re("\w+?":"")re");
    // {"a":"","b":"x","c":""} loses "a" with its comma here, then "c" with the comma before it,
    // leaving {"b":"x"}. With {"a":"","b":""} this pass leaves {"b":""} and the last one makes it
    // {}. The patterns allow no space around the colon or comma, so they depend on compact JSON.
    oldData = std::regex_replace(oldData, withCommaAfter, "");
    oldData = std::regex_replace(oldData, withCommaBefore, "");
    oldData = std::regex_replace(oldData, alone, "");
    return oldData;
}

engine::HttpRequest ApiManager::GameApi::walletConnect(const reqBody& body) {
    // An empty view is not the same as no token: the request still carries an "Authorization"
    // header, with nothing after "Bearer ". Passing std::nullopt would drop the header.
    return asyncRequest("POST", url(), wire::kConnectAccount, std::string_view(), body);
}

engine::HttpRequest ApiManager::GameApi::getAccountInfo(std::string_view token) {
    return asyncRequest("GET", url(), wire::kGetAccountInfo, token);
}

engine::HttpRequest ApiManager::GameApi::getMarketplaceLink() {
    return asyncRequest("GET", url(), wire::kGetMarketplaceLink, std::string_view());
}

engine::HttpRequest ApiManager::GameApi::postPurchasedInGameItems(std::string_view token,
                                                                  const reqBodyInGameItems& body) {
    return asyncRequest("POST", url(), wire::kSaveInGameItems, token, body);
}

// ---------------------------------------------------------------------------
// the manager

void ApiManager::Awake() {
    if (!RegisterInstance(this, true)) return;
}

void ApiManager::Start() {
    if (GameApi::url().empty()) {
        Log().info("no account service is set (LASTLINE_API_URL, --api-url): the online account is off");
        return;
    }
    Log().info("account service: {}", GameApi::url());
    // A token left behind while no account is linked (a reset whose delete failed, a crash between the two
    // stores of a link) has no use; this is where a failed delete is retried.
    if (engine::Prefs::GetString(kWalletKey).empty()) StartRoutine(RemoveToken(false));
    // The first request of a chain: a failed one sets a timer that comes back through
    // fetchMarketLink until an answer can be read.
    fetchMarketLink();
}

bool ApiManager::connectWallet(std::string wallet, std::function<void(const walletResponse&)> onAnswer,
                               std::function<void()> onFail) {
    // The result says whether the press was taken, not whether the link worked: without a service
    // it is still true, and `onFail` has already run by the time the caller sees it.
    if (_linkInFlight) {
        Log().info("a link request is already out; this press is ignored");
        return false;
    }
    if (GameApi::url().empty()) {
        Log().info("Fail! (no account service)");
        if (onFail) onFail();
        return true;
    }
    // The code and both callbacks are moved into the routine's own parameters, because the routine
    // outlives this call and references to the caller's variables would dangle.
    StartRoutine(GetWalletInfo(reqBody{std::move(wallet)}, std::move(onAnswer), std::move(onFail)));
    return true;
}

void ApiManager::getAccountInfo(std::function<void(const AccountData&)> onSuccess, std::function<void()> onFail) {
    // The preference is a cheap test made before any routine starts; the token itself can only be
    // read by waiting on the store. On this path `onFail` runs before the call returns.
    if (GameApi::url().empty() || engine::Prefs::GetString(kWalletKey).empty()) {
        Log().info("No data (no linked account)");
        if (onFail) onFail();
        return;
    }
    StartRoutine(fetchAccountInfo(std::move(onSuccess), std::move(onFail)));
}

void ApiManager::PostPurchasedInGameItemsAsync() {
    // Whether an account is linked is not tested here; the routine finds out by loading the token
    // and sends nothing when there is none.
    if (GameApi::url().empty()) return;
    StartRoutine(PostPurchasedInGameItems());
}

void ApiManager::fetchMarketLink() {
    // Tested again on every call, since SetUrl may have turned the service off while a retry was
    // waiting. Returning here also ends the chain of retries.
    if (GameApi::url().empty()) return;
    StartRoutine(fetchMarketplaceLink());
}

account_kinds::NftAccount ApiManager::NftAccountOf(const AccountData& account) {
    account_kinds::NftAccount out;
    out.weapons.reserve(account.nfts.weapons.size());
    for (const WeaponNFT& nft : account.nfts.weapons)
        out.weapons.push_back({nft.name, nft.level, nft.infiniteAmmo});
    out.hasInGameItems = !account.inGameItems.weapons.empty();
    return out;
}

// ---------------------------------------------------------------------------
// the routines

engine::Routine ApiManager::GetWalletInfo(reqBody body, std::function<void(const walletResponse&)> onAnswer,
                                          std::function<void()> onFail) {
    // Set for as long as the request is out and cleared before either callback runs, so a callback
    // may start the next link request at once.
    _linkInFlight = true;
    engine::HttpResponse res = co_await engine::Http::Client().Send(GameApi::walletConnect(body));
    _linkInFlight = false;
    std::optional<walletResponse> answer;
    // A failed exchange and an unreadable body both leave `answer` empty and share one failure
    // path. An answer with `success` false is not a failure here and goes on to `onAnswer`.
    if (res.ok) answer = wire::Read<walletResponse>(res.body);
    if (!answer) {
        Log().warn("Fail! ({})", res.ok ? "the link answer cannot be read" : res.error);
        if (onFail) onFail();
        co_return;
    }
    Log().info("Form upload complete!");
    // The answer's token goes to the popup, which stores it; the manager keeps the rest of the answer only.
    WalletData = *answer;
    WalletData.token.clear();
    // Gets the local answer, which still has its token. It lives only as long as this routine, so
    // the callback must copy what it wants to keep.
    if (onAnswer) onAnswer(*answer);
}

engine::Routine ApiManager::fetchAccountInfo(std::function<void(const AccountData&)> onSuccess,
                                             std::function<void()> onFail) {
    engine::CredentialResult stored = co_await engine::Credentials::Store().Load(kTokenKey);
    if (stored.value.empty()) {
        Log().info("No data (no stored token)");
        if (onFail) onFail();
        co_return;
    }
    engine::HttpResponse res = co_await engine::Http::Client().Send(GameApi::getAccountInfo(stored.value));
    // The request header had its own copy, so the token is dropped here instead of staying in the
    // routine through the parsing and the callbacks.
    stored.value.clear();
    if (!res.ok) {
        Log().warn("Failed geting account info from API! ({})", res.error);
        if (onFail) onFail();
        co_return;
    }
    std::optional<AccountResponse> answer = wire::Read<AccountResponse>(res.body);
    if (!answer) {
        Log().warn("Failed geting account info from API! (the answer cannot be read)");
        if (onFail) onFail();
        co_return;
    }
    // Stored before the checks below, so it may hold an answer that was then reported through
    // `onFail`. A failed exchange or an unreadable answer leaves the previous one in place.
    accountResponse = std::move(*answer);
    if (!accountResponse.success) {
        Log().info("No data");
        if (onFail) onFail();
        co_return;
    }
    if (!HasNftList(res.body)) {
        Log().warn("Failed geting account info from API! (the answer has no NFT list)");
        if (onFail) onFail();
        co_return;
    }
    Log().info("Fetch account info success");
    // Refers to the manager's own record, which the next account answer overwrites; a receiver
    // that needs the data later has to copy it.
    if (onSuccess) onSuccess(accountResponse.user);
}

engine::Routine ApiManager::fetchMarketplaceLink() {
    // Three results: no readable answer clears isNetLive and leaves isNFTLive as it was; `success`
    // false sets isNetLive and clears isNFTLive; `success` true sets both. Only the first one is
    // asked again.
    engine::HttpResponse res = co_await engine::Http::Client().Send(GameApi::getMarketplaceLink());
    std::optional<marketLinkResponse> answer;
    if (res.ok) answer = wire::Read<marketLinkResponse>(res.body);
    if (!answer) {
        // An answer that is not ours (a captive portal's page) counts as not reaching the service.
        isNetLive = false;
        Log().warn("Fail! the account service cannot be reached ({}); asking again in {} s",
                   res.ok ? "the answer cannot be read" : res.error, kMarketLinkRetrySeconds);
        // fetchMarketLink can also be called from outside while a retry is waiting; the test keeps
        // that from adding a second timer.
        if (!IsInvoking(&ApiManager::fetchMarketLink)) Invoke(&ApiManager::fetchMarketLink, kMarketLinkRetrySeconds);
        co_return;
    }
    isNetLive = true;
    marketLink = std::move(*answer);
    if (!marketLink.success) {
        isNFTLive = false;
        co_return;
    }
    isNFTLive = true;
    // A refused link leaves the one saved earlier in the preferences, and isNFTLive stays true.
    if (IsWebLink(marketLink.link)) {
        engine::Prefs::SetString(kMarketplaceLinkKey, marketLink.link);
        engine::Prefs::Save();
    } else {
        // Only the part before the first colon is logged, not the link itself: "ftp:abc" gives
        // 'ftp', and a link without a colon gives an empty scheme.
        const auto colon = marketLink.link.find(':');
        Log().warn("the marketplace link is not a web address (scheme '{}'); not kept",
                   colon == std::string::npos ? std::string() : marketLink.link.substr(0, colon));
    }
}

engine::Routine ApiManager::PostPurchasedInGameItems() {
    Log().info("Inside PostPurchasedInGameItemsAsync");
    engine::CredentialResult stored = co_await engine::Credentials::Store().Load(kTokenKey);
    if (stored.value.empty()) {
        Log().info("Purchased in game items: not sent, no stored token");
        co_return;
    }
    const reqBodyInGameItems body;
    // The logged body is free of the token, which travels only in the request header.
    Log().info("Purchased in game items: {}", wire::Write(body));
    engine::HttpResponse res =
        co_await engine::Http::Client().Send(GameApi::postPurchasedInGameItems(stored.value, body));
    stored.value.clear();
    std::optional<baseResponse> answer;
    if (res.ok) answer = wire::Read<baseResponse>(res.body);
    if (answer)
        Log().info("Purchased in game items: {}", answer->success);
    else
        Log().warn("Purchased in game items: failed ({})", res.ok ? "the answer cannot be read" : res.error);
}

// ---------------------------------------------------------------------------
// the token

void ApiManager::SetToken(std::string token, std::function<void(bool persistent)> done) {
    StartRoutine(StoreToken(std::move(token), std::move(done)));
}

void ApiManager::DeleteToken() {
    StartRoutine(RemoveToken(true));
}

engine::Routine ApiManager::StoreToken(std::string token, std::function<void(bool)> done) {
    // Read before the token is moved into Save, after which its content can no longer be relied
    // on.
    const bool removing = token.empty();
    engine::CredentialResult r = co_await engine::Credentials::Store().Save(kTokenKey, std::move(token));
    if (!r.ok)
        Log().warn("the account token could not be {}", removing ? "removed" : "stored");
    else if (!removing && !r.persistent)
        Log().warn("the account token is held in memory only: the link will not survive a restart");
    // True needs both a successful save and a persistent one; a token held only in memory reports
    // false although the save itself succeeded.
    if (done) done(r.ok && r.persistent);
}

engine::Routine ApiManager::RemoveToken(bool afterReset) {
    // `afterReset` affects only the logging: a delete that fails during Start passes without a
    // line, one that fails after a reset is warned about.
    engine::CredentialResult r = co_await engine::Credentials::Store().Delete(kTokenKey);
    if (r.ok)
        Log().debug("no account token is stored any more");
    else if (afterReset)
        Log().warn("the stored account token could not be deleted; it is deleted at the next start");
}
