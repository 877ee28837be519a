// What the account service knows, as operations on its database: accounts, one-time link codes, the bearer
// tokens they are exchanged for, the NFT weapons an account owns, its stored in-game items and the
// marketplace link. Shared by the HTTP handlers (many threads at once) and the operator commands.
//
// Secrets never rest in the store: a link code and a token are kept as their SHA-256 and compared as such.
// Times (a code's expiry) are the database's clock, so nodes with skewed clocks agree on what has expired.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/wire/WireRecords.hpp"
#include "server/Database.hpp"

namespace accounts {

inline constexpr std::int64_t kLinkCodeLifetimeSeconds = std::int64_t{10} * 60;
inline constexpr int kMinNftLevel = 1, kMaxNftLevel = 7;  // the guns' levels in the game
inline constexpr std::size_t kMaxNameLength = 64;         // an NFT's or an in-game item's name
inline constexpr std::size_t kMaxLinkLength = 2048;

// An operator asked for something that cannot be: an unknown account, a malformed email or level, a taken
// email. The message says what, for the command line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LinkResult {
    std::string accountId;
    std::string token;  // handed to the game once; only its hash is kept
};

class AccountStore {
public:
    // Brings the database's schema up to date (see MigrateSchema).
    explicit AccountStore(Database& database);

    // ---- operators ----
    std::string CreateAccount(std::string_view email);  // the new account's id
    // A fresh code, valid for `validSeconds` from now by the database clock and redeemable once.
    std::string IssueCode(std::string_view accountId, std::int64_t validSeconds = kLinkCodeLifetimeSeconds);
    void GrantNft(std::string_view accountId, const WeaponNFT& nft);
    // Every NFT of that name (letter case ignored, as the game matches names) the account owns; their count.
    int RevokeNft(std::string_view accountId, std::string_view name);
    // Signs every game linked to the account out; the number of tokens dropped.
    int RevokeTokens(std::string_view accountId);
    // "" takes the link down; anything else must be an http or https address.
    void SetMarketLink(std::string_view url);

    // ---- the game ----
    // Redeems a code as typed (trimmed, upper-cased first). None when it is wrong, used or expired; of two
    // requests racing for one code exactly one gets an answer.
    std::optional<LinkResult> RedeemCode(std::string_view typedCode);
    // The account a token belongs to, read at one moment; none for an unknown or revoked token.
    std::optional<AccountData> FindAccount(std::string_view token);
    // Replaces the account's stored in-game items; false for an unknown token.
    bool SaveInGameItems(std::string_view token, const std::vector<std::string>& weapons);
    std::string MarketLink();  // "" while none is set

private:
    void RequireAccount(SqlConnection& db, std::string_view accountId);
    std::optional<std::string> AccountOfToken(SqlConnection& db, std::string_view token);

    Database& _database;
    Dialect _dialect;
};

}  // namespace accounts
