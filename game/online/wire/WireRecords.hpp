// The records the game and the account service exchange over the web API, and their one JSON form. The game's
// client (game/online) and the reference service (server/) both link this library, so the two can never drift
// apart; it depends on nothing but nlohmann-json (no SDL, no engine).
//
// Sections: endpoints · records · writing · reading.
//
// Writing puts every field, in the order declared below, without white space; an empty string is written as ""
// and an empty list as [] (a record never leaves a field out):
//   wire::Write(reqBody{"AB12CD34"})                       -> {"code":"AB12CD34"}
//   wire::Write(reqBodyInGameItems{})                      -> {"weapons":[]}
//   wire::Write(walletResponse{true, "acc", "tok", ""})    ->
//   {"success":true,"accountId":"acc","token":"tok","message":""}
//
// Reading is lenient, because the other side may be an older or newer build:
//   - a key that is missing, null or of another JSON type leaves the field at its default (false, 0, "", {});
//   - keys the record does not know are ignored;
//   - an int field takes a JSON integer in the int range, or a finite number in that range truncated toward
//     zero (a service written in a language with only doubles sends 5.0); anything else leaves the default;
//   - list elements of the wrong type are skipped (a number in a list of names is dropped, not turned into "").
// The whole text is refused (none) when it is not JSON, when its arrays and objects nest deeper than kMaxDepth,
// or when its top is not an object:
//   std::optional<walletResponse> answer = wire::Read<walletResponse>(body);
//   if (!answer) ...   // garbage: treat as a failed exchange
//
// The game's client post-processes a body after Write (it drops empty string fields before sending), so a
// service must read every request leniently: {"code":""} may arrive as {}.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- endpoints: appended to a base URL whose path ends in kApiBasePath ----

namespace wire {
inline constexpr std::string_view kApiBasePath = "/api/v1";
inline constexpr std::string_view kConnectAccount = "/connectAccount";          // POST reqBody -> walletResponse
inline constexpr std::string_view kGetAccountInfo = "/getAccountInfo";          // GET -> AccountResponse
inline constexpr std::string_view kGetMarketplaceLink = "/getMarketplaceLink";  // GET -> marketLinkResponse
inline constexpr std::string_view kSaveInGameItems = "/saveInGameItems";  // POST reqBodyInGameItems -> baseResponse

// Deepest nesting of arrays and objects a reader accepts. The deepest record (AccountResponse) nests five
// levels; the margin leaves room for whatever a newer service adds in keys we ignore.
inline constexpr int kMaxDepth = 64;
}  // namespace wire

// ---- records: field names are the JSON keys, in wire order ----

// Body of /connectAccount: the link code as the player typed it.
struct reqBody {
    std::string code;

    friend bool operator==(const reqBody&, const reqBody&) = default;
};

// Answer of /connectAccount. `success` false carries a `message` for the player (wrong or expired code).
struct walletResponse {
    bool success = false;
    std::string accountId;
    std::string token;
    std::string message;

    friend bool operator==(const walletResponse&, const walletResponse&) = default;
};

// Answer of /getMarketplaceLink; `success` false while the service has no link to offer.
struct marketLinkResponse {
    std::string link;
    bool success = false;

    friend bool operator==(const marketLinkResponse&, const marketLinkResponse&) = default;
};

// One NFT weapon the account owns. The game matches `name` to a gun (ignoring case); `level` is 1-based.
struct WeaponNFT {
    std::string name;
    int level = 0;
    int strength = 0;
    int damage = 0;
    bool infiniteAmmo = false;

    friend bool operator==(const WeaponNFT&, const WeaponNFT&) = default;
};

struct NFTs {
    std::vector<WeaponNFT> weapons;

    friend bool operator==(const NFTs&, const NFTs&) = default;
};

// Body of /saveInGameItems, and the account's stored items inside AccountData.
struct reqBodyInGameItems {
    std::vector<std::string> weapons;

    friend bool operator==(const reqBodyInGameItems&, const reqBodyInGameItems&) = default;
};

struct reqBodyEquippedItems {
    std::string weapon;

    friend bool operator==(const reqBodyEquippedItems&, const reqBodyEquippedItems&) = default;
};

struct reqBodySpendCoins {
    int baseCoins = 0;
    int leaderboardCoins = 0;

    friend bool operator==(const reqBodySpendCoins&, const reqBodySpendCoins&) = default;
};

struct AccountData {
    NFTs nfts;
    reqBodyInGameItems inGameItems;
    reqBodyEquippedItems currentlyEquippedItems;
    std::string accountId;
    std::string email;
    reqBodySpendCoins coins;

    friend bool operator==(const AccountData&, const AccountData&) = default;
};

// Answer of /getAccountInfo.
struct AccountResponse {
    bool success = false;
    AccountData user;

    friend bool operator==(const AccountResponse&, const AccountResponse&) = default;
};

// Answer of /saveInGameItems.
struct baseResponse {
    bool success = false;

    friend bool operator==(const baseResponse&, const baseResponse&) = default;
};

// ---- writing and reading ----

namespace wire {

template <class T>
concept Record = std::same_as<T, reqBody> || std::same_as<T, walletResponse> || std::same_as<T, marketLinkResponse> ||
    std::same_as<T, WeaponNFT> || std::same_as<T, NFTs> || std::same_as<T, reqBodyInGameItems> ||
    std::same_as<T, reqBodyEquippedItems> || std::same_as<T, reqBodySpendCoins> || std::same_as<T, AccountData> ||
    std::same_as<T, AccountResponse> || std::same_as<T, baseResponse>;

// The record as compact JSON text. Strings that are not valid UTF-8 have their bad bytes replaced by U+FFFD
// rather than failing the write.
template <Record T>
std::string Write(const T& record);

// The record read from JSON text by the lenient rules above; none for text that is not a JSON object or nests
// too deep. Never throws.
template <Record T>
std::optional<T> Read(std::string_view text);

}  // namespace wire
