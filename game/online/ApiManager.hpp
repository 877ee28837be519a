// The persistent manager of the game's exchanges with the account service: linking an account by its code,
// the account's NFT weapons, the marketplace link, the purchased in-game items. Each exchange is one routine
// that sends one request and acts once on the answer, on a later frame; the game never waits on the network.
// GameApi builds the requests.
//
// Who calls it: the wallet popup (connectWallet, the token after a link or an unlink), the armory's account
// sync (getAccountInfo, PostPurchasedInGameItemsAsync), the level map and armory rows (isNetLive, isNFTLive),
// the reset (DeleteToken). They hand in what to call with the answer, so an answer reaches whatever screen is
// alive when it comes, or nobody.
//
// With no service address (an empty LASTLINE_API_URL and no --api-url), nothing is ever sent: the link and
// account requests fail at once and the marketplace link is never asked for.
//
// The account token lives in the protected credential store under "Token"; the manager keeps no copy of it,
// and no log line carries it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Singleton.hpp"
#include "engine/net/HttpClient.hpp"
#include "game/core/AccountKinds.hpp"
#include "game/online/wire/WireRecords.hpp"

class ApiManager : public engine::Component, public engine::Singleton<ApiManager> {
public:
    // Builds the requests of the four endpoints; sends nothing.
    class GameApi {
    public:
        // The account service's base address, whose path ends in "/api/v1"; every endpoint path is appended to it
        // unchanged. The build's LASTLINE_API_URL unless SetUrl replaced it; "" for no service.
        static const std::string& url();
        // Checks `address` (CheckUrl) and makes it the base address; false (and `problem`) when refused. "" turns
        // the service off.
        static bool SetUrl(std::string_view address, std::string* problem = nullptr);
        // The rule of a base address: the service-address rule (https, or http to this machine) and a path that
        // ends in "/api/v1". "" when accepted, else the problem, for a message. `normalized` gets the address
        // as it will be used.
        static std::string CheckUrl(std::string_view address, std::string* normalized = nullptr);

        // `token` none: no "Authorization" header; given (also empty): "Bearer " + token.
        template <wire::Record T>
        static engine::HttpRequest asyncRequest(std::string_view method, std::string_view url, std::string_view api,
                                                std::optional<std::string_view> token, const T& postObject) {
            engine::HttpRequest r = asyncRequest(method, url, api, token);
            r.body = HandlePostData(wire::Write(postObject));
            return r;
        }
        static engine::HttpRequest asyncRequest(std::string_view method, std::string_view url, std::string_view api,
                                                std::optional<std::string_view> token);

        // Renames the two language keys a record cannot spell, then drops every empty string field together
        // with one neighbouring comma, so empty fields never reach the service.
        static std::string HandlePostData(std::string oldData);

        static engine::HttpRequest walletConnect(const reqBody& body);
        static engine::HttpRequest getAccountInfo(std::string_view token);
        static engine::HttpRequest getMarketplaceLink();
        static engine::HttpRequest postPurchasedInGameItems(std::string_view token, const reqBodyInGameItems& body);
    };

    walletResponse WalletData;        // the last answer of the link request
    AccountResponse accountResponse;  // the last answer of the account request
    marketLinkResponse marketLink;    // the last answer of the marketplace-link request
    bool isNFTLive = false;           // the last marketplace-link answer came with success true
    bool isNetLive = false;           // the last marketplace-link request reached the service

    static constexpr float kMarketLinkRetrySeconds = 60;  // game time

    void Awake() override;
    void Start() override;

    // Sends the code as typed. `onAnswer` gets every answer that arrived and could be read (it looks at
    // `success` itself), `onFail` a failed exchange. One link request at a time: while one is out, another
    // press is ignored and false returned (a code is single-use, so a second request could only come back
    // refused and overwrite the first one's result).
    bool connectWallet(std::string wallet, std::function<void(const walletResponse&)> onAnswer,
                       std::function<void()> onFail);
    bool linkInFlight() const { return _linkInFlight; }

    // The armory's account sync. No linked account ("Wallet" empty) or no service: onFail at once. Otherwise
    // the token is read from the store: none, onFail; else the account request goes out and exactly one of
    // the two is called when it ends: onSuccess with the account (answer read, `success` true, NFT list
    // present) or onFail (failed exchange, unreadable answer, `success` false, no NFT list).
    void getAccountInfo(std::function<void(const AccountData&)> onSuccess, std::function<void()> onFail);
    // Posts the (empty) list of purchased in-game items for the linked account; only logged.
    void PostPurchasedInGameItemsAsync();
    // Asks for the marketplace link again (the retry timer calls it).
    void fetchMarketLink();
    // Forgets the last link answer.
    void RemoveWalletInfo() { WalletData = {}; }

    // Stores the token of a successful link ("" deletes it, on unlink). `done` learns whether it went to the
    // protected store (false: held in memory for this run only, or not stored at all).
    void SetToken(std::string token, std::function<void(bool persistent)> done = {});
    // The reset's delete of the stored token. A delete that fails is logged; it is retried at the next start,
    // which deletes any token left behind while no account is linked.
    void DeleteToken();

    // What the armory reads of an account: its NFT weapons in the answer's order, and whether it ever stored
    // in-game items.
    static account_kinds::NftAccount NftAccountOf(const AccountData& account);

private:
    engine::Routine GetWalletInfo(reqBody body, std::function<void(const walletResponse&)> onAnswer,
                                  std::function<void()> onFail);
    engine::Routine fetchAccountInfo(std::function<void(const AccountData&)> onSuccess, std::function<void()> onFail);
    engine::Routine fetchMarketplaceLink();
    engine::Routine PostPurchasedInGameItems();
    engine::Routine StoreToken(std::string token, std::function<void(bool)> done);
    engine::Routine RemoveToken(bool afterReset);

    bool _linkInFlight = false;
};
