/*
 * Stores accounts and what belongs to them in a SQL database, with time expressions filled in for
 * the dialect in use. An account id from CreateAccount goes to IssueCode, RedeemCode trades the
 * resulting code once for a token, and FindAccount and SaveInGameItems find the account through
 * that token. Codes and tokens are stored as SHA-256 hashes, so their plain text exists only in
 * what the issuing method returns. Methods taking an account id, email or URL report bad input
 * with UsageError; those taking a code or token return an empty optional or false.
 */
#include "server/AccountStore.hpp"

#include "server/Schema.hpp"
#include "server/Secrets.hpp"
#include "server/Text.hpp"

namespace accounts {
namespace {

// Enough to catch a slip on the command line; the address is not mailed to, so no more is needed.
bool LooksLikeEmail(std::string_view email) {
    // "a@b" is the shortest form that passes: '@' is at 1 and 2 < 3. "@b" fails on at > 0, "a@" on
    // at + 1 < size, and a second '@' is refused.
    const std::size_t at = email.find('@');
    return email.size() <= 254 && at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string_view::npos && email.find_first_of(" \t") == std::string_view::npos &&
           IsPrintable(email);
}

bool IsWebAddress(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://"})
        if (url.starts_with(scheme) && url.size() > scheme.size() && url[scheme.size()] != '/')
            return url.find_first_of(" \t") == std::string_view::npos && IsPrintable(url);
    return false;
}

}  // namespace

// Migrating here means every method can rely on the tables being in place.
AccountStore::AccountStore(Database& database) : _database(database), _dialect(database.dialect()) {
    MigrateSchema(database);
}

// Turns an unknown id into an error of its own; without it, a revoke for a mistyped id would look
// like one that found nothing to delete.
void AccountStore::RequireAccount(SqlConnection& db, std::string_view accountId) {
    if (db.Query("SELECT 1 FROM accounts WHERE id = $1", {std::string(accountId)}).empty())
        throw UsageError("no account " + std::string(accountId));
}

// Runs on the caller's connection, so within SaveInGameItems the lookup belongs to the same
// transaction as the writes that depend on it.
std::optional<std::string> AccountStore::AccountOfToken(SqlConnection& db, std::string_view token) {
    if (!IsWellFormedToken(token)) return std::nullopt;  // not one of ours: no lookup
    auto rows = db.Query("SELECT account_id FROM tokens WHERE token_hash = $1", {Sha256Hex(token)});
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

std::string AccountStore::CreateAccount(std::string_view email) {
    // Trimmed before the check, so " a@b " is stored as "a@b"; letter case is kept as typed.
    const std::string address(TrimSpace(email));
    if (!LooksLikeEmail(address)) throw UsageError("not an email address: " + address);
    auto db = _database.Acquire();
    std::string id = NewAccountId();
    try {
        db->Execute(DialectSql(_dialect, "INSERT INTO accounts (id, email, created_at) VALUES ($1, $2, {now})"),
                    {id, address});
    } catch (const ConstraintError&) {
        // The table's constraint decides, not a SELECT beforehand, so two simultaneous requests
        // for one address cannot both succeed.
        throw UsageError("an account with the email " + address + " exists already");
    }
    return id;
}

// Expiry is set and later tested against the database expression {now}. With validSeconds 600 at
// time 1000 the code expires at 1600: it still redeems at 1599, but not at 1600. The row itself
// stays for a further day before the cleanup may remove it.
std::string AccountStore::IssueCode(std::string_view accountId, std::int64_t validSeconds) {
    auto db = _database.Acquire();
    RequireAccount(*db, accountId);
    // Codes long expired are of no more use to anyone; clearing them here keeps the table small.
    db->Execute(DialectSql(_dialect, "DELETE FROM link_codes WHERE expires_at < {now} - 86400"));
    const std::string insert =
        DialectSql(_dialect, "INSERT INTO link_codes (code_hash, account_id, expires_at) VALUES ($1, $2, {now} + $3)");
    // 40 bits: a clash with a code still in the table is unlikely but possible; draw again.
    for (int attempt = 0;; ++attempt) {
        // Five draws at most, attempts 0 to 4; a clash on the fifth reaches the caller. Each
        // insert stands alone: inside one transaction, PostgreSQL would reject the retries after
        // the first failed statement.
        std::string code = NewLinkCode();
        try {
            db->Execute(insert, {Sha256Hex(code), std::string(accountId), validSeconds});
            return code;
        } catch (const ConstraintError&) {
            if (attempt == 4) throw;
        }
    }
}

void AccountStore::GrantNft(std::string_view accountId, const WeaponNFT& nft) {
    if (nft.name.empty() || nft.name.size() > kMaxNameLength || !IsPrintable(nft.name))
        throw UsageError("an NFT name is 1 to " + std::to_string(kMaxNameLength) + " printable characters");
    if (nft.level < kMinNftLevel || nft.level > kMaxNftLevel)
        throw UsageError("an NFT level is " + std::to_string(kMinNftLevel) + " to " + std::to_string(kMaxNftLevel));
    auto db = _database.Acquire();
    RequireAccount(*db, accountId);
    // The flag is stored as 0 or 1, which FindAccount reads back as != 0.
    db->Execute(
        "INSERT INTO nfts (account_id, name, level, strength, damage, infinite_ammo) VALUES ($1, $2, $3, $4, $5, $6)",
        {std::string(accountId), nft.name, std::int64_t{nft.level}, std::int64_t{nft.strength},
         std::int64_t{nft.damage}, std::int64_t{nft.infiniteAmmo ? 1 : 0}});
}

// Matches the name without regard to case and removes every matching NFT of the account, so the
// count can exceed one; 0 means the account exists but holds no such NFT.
int AccountStore::RevokeNft(std::string_view accountId, std::string_view name) {
    auto db = _database.Acquire();
    RequireAccount(*db, accountId);
    return static_cast<int>(db->Execute("DELETE FROM nfts WHERE account_id = $1 AND lower(name) = lower($2)",
                                        {std::string(accountId), std::string(name)}));
}

// Takes effect on the next request, since tokens are looked up each time. Link codes are left as
// they are.
int AccountStore::RevokeTokens(std::string_view accountId) {
    auto db = _database.Acquire();
    RequireAccount(*db, accountId);
    return static_cast<int>(db->Execute("DELETE FROM tokens WHERE account_id = $1", {std::string(accountId)}));
}

void AccountStore::SetMarketLink(std::string_view url) {
    if (url.size() > kMaxLinkLength || (!url.empty() && !IsWebAddress(url)))
        throw UsageError("the marketplace link must be an http:// or https:// address (or \"\" for none)");
    auto db = _database.Acquire();
    // Delete and insert commit together, so a reader meets the old link or the new one, not a gap
    // between them. An empty url stops after the delete, which is how "no link" is stored.
    Transaction transaction(*db, /*write=*/true);
    db->Execute("DELETE FROM settings WHERE key = 'market_link'");
    if (!url.empty()) db->Execute("INSERT INTO settings (key, value) VALUES ('market_link', $1)", {std::string(url)});
    transaction.Commit();
}

std::optional<LinkResult> AccountStore::RedeemCode(std::string_view typedCode) {
    const std::string code = NormaliseLinkCode(typedCode);
    if (!IsWellFormedLinkCode(code)) return std::nullopt;  // could never have been issued: no lookup
    auto db = _database.Acquire();
    Transaction transaction(*db, /*write=*/true);
    // The condition and the change are one statement, so of two requests with one code only the first
    // finds used_at empty; the second matches no row.
    auto redeemed = db->Query(DialectSql(_dialect,
                                         "UPDATE link_codes SET used_at = {now} WHERE code_hash = $1 AND used_at IS "
                                         "NULL AND expires_at > {now} RETURNING account_id"),
                              {Sha256Hex(code)});
    // Unknown, used and expired codes all end here alike, with no row changed.
    if (redeemed.empty()) return std::nullopt;
    LinkResult link{redeemed[0].Text(0), NewToken()};
    db->Execute(DialectSql(_dialect, "INSERT INTO tokens (token_hash, account_id, created_at) VALUES ($1, $2, {now})"),
                {Sha256Hex(link.token), link.accountId});
    // Marking the code used and storing the token become permanent together: if the insert throws,
    // the code is not spent without a token to show for it.
    transaction.Commit();
    return link;
}

// The whole account in one statement: one round trip to PostgreSQL instead of five (a transaction around three
// reads), and one statement reads one snapshot in both stores, so a grant or revoke landing meanwhile is seen
// whole or not at all. Each part's rows are told apart by the first column; every value is text, as the
// parts must share column types.
std::optional<AccountData> AccountStore::FindAccount(std::string_view token) {
    if (!IsWellFormedToken(token)) return std::nullopt;
    static const std::string kAccountQuery =
        "SELECT 0, a.id, a.email, a.equipped_weapon, CAST(a.base_coins AS TEXT), CAST(a.leaderboard_coins AS TEXT), 0"
        " FROM tokens t JOIN accounts a ON a.id = t.account_id WHERE t.token_hash = $1"
        " UNION ALL "
        "SELECT 1, n.name, CAST(n.level AS TEXT), CAST(n.strength AS TEXT), CAST(n.damage AS TEXT),"
        " CAST(n.infinite_ammo AS TEXT), n.id"
        " FROM tokens t JOIN nfts n ON n.account_id = t.account_id WHERE t.token_hash = $1"
        " UNION ALL "
        "SELECT 2, i.name, '', '', '', '', i.position"
        " FROM tokens t JOIN in_game_items i ON i.account_id = t.account_id WHERE t.token_hash = $1"
        " ORDER BY 1, 7";
    auto db = _database.Acquire();
    std::vector<SqlRow> rows = db->Query(kAccountQuery, {Sha256Hex(token)});
    // Every part joins through tokens, so an unknown token yields no rows at all. ORDER BY 1 puts
    // the account's row, kind 0, first.
    if (rows.empty() || rows[0].Int(0) != 0) return std::nullopt;
    AccountData account;
    for (const SqlRow& row : rows) {
        // An account with two NFTs and one item arrives as kinds 0, 1, 1, 2. Column 7 orders rows
        // within a kind: NFTs by id, items by saved position.
        switch (row.Int(0)) {
            case 0:
                account.accountId = row.Text(1);
                account.email = row.Text(2);
                account.currentlyEquippedItems.weapon = row.Text(3);
                account.coins.baseCoins = static_cast<int>(row.Int(4));
                account.coins.leaderboardCoins = static_cast<int>(row.Int(5));
                break;
            case 1:
                account.nfts.weapons.push_back({row.Text(1), static_cast<int>(row.Int(2)), static_cast<int>(row.Int(3)),
                                                static_cast<int>(row.Int(4)), row.Int(5) != 0});
                break;
            default:
                account.inGameItems.weapons.push_back(row.Text(1));
                break;
        }
    }
    return account;
}

// Replaces the whole list, so an empty one clears it. Limits on count and name length are the
// caller's job; the HTTP route applies them first.
bool AccountStore::SaveInGameItems(std::string_view token, const std::vector<std::string>& weapons) {
    auto db = _database.Acquire();
    Transaction transaction(*db, /*write=*/true);
    std::optional<std::string> account = AccountOfToken(*db, token);
    if (!account) return false;
    db->Execute("DELETE FROM in_game_items WHERE account_id = $1", {*account});
    // Numbering from 0 in list order is what lets FindAccount return the items in the order they
    // were sent.
    std::int64_t position = 0;
    for (const std::string& weapon : weapons)
        db->Execute("INSERT INTO in_game_items (account_id, position, name) VALUES ($1, $2, $3)",
                    {*account, position++, weapon});
    transaction.Commit();
    return true;
}

// An empty string means no link is set; the HTTP route derives its flag from that.
std::string AccountStore::MarketLink() {
    auto db = _database.Acquire();
    auto rows = db->Query("SELECT value FROM settings WHERE key = 'market_link'");
    return rows.empty() ? std::string() : rows[0].Text(0);
}

}  // namespace accounts
