// The account service's storage seam: one SQL connection interface with a SQLite and a PostgreSQL form, a pool
// of connections shared by the HTTP worker threads, and a scoped transaction.
//
// Statements are written once for both stores: parameters are $1, $2, ... (both accept that form) and values
// are always bound, never spliced into the text. Results come back as text (SQL NULL as none), as both stores
// hand them out that way.
//
// Failures are exceptions here, unlike in the game: a request that hits a database error has nothing sensible
// to go on with, and the HTTP layer turns any escape into a 500 for that one request.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace accounts {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlParams = std::vector<SqlValue>;

struct SqlRow {
    std::vector<std::optional<std::string>> cells;

    const std::string& Text(std::size_t column) const;  // "" for NULL
    std::int64_t Int(std::size_t column) const;         // 0 for NULL
};

// The store failed or refused a statement. The message names the store's own problem, never a bound value.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A UNIQUE or foreign-key rule refused the statement (an email already taken, a code hash that collided).
class ConstraintError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

enum class Dialect { sqlite, postgres };

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement (prepared once per connection and kept) and returns its rows.
    virtual std::vector<SqlRow> Query(const std::string& sql, const SqlParams& params = {}) = 0;
    // Runs one statement and returns the number of rows it changed.
    virtual std::int64_t Execute(const std::string& sql, const SqlParams& params = {}) = 0;
    // A write transaction takes the store's write lock at once (SQLite's BEGIN IMMEDIATE), so two writers never
    // deadlock upgrading; a read transaction reads one snapshot.
    virtual void Begin(bool write) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // The connection is lost (the server went away) and must not go back to the pool.
    virtual bool Broken() const { return false; }
};

class Database {
public:
    // Opens `target`: a "postgresql://" URL (libpq's URL form), or else the path of a SQLite file, created if
    // missing. Connects once at once, so a wrong target fails here, not at the first request.
    static std::unique_ptr<Database> Open(const std::string& target);

    Database(Dialect dialect, std::function<std::unique_ptr<SqlConnection>()> connect);
    Dialect dialect() const { return _dialect; }

    // A connection for the caller alone until the lease ends; it then goes back unless broken: to the
    // thread's own slot (the next Acquire on this thread takes it without a lock), or to the shared pool.
    // The pool grows on demand, so there are at most as many connections as threads ever used it at once.
    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<SqlConnection> connection);
        Lease(Lease&&) noexcept = default;
        ~Lease();
        SqlConnection* operator->() const { return _connection.get(); }
        SqlConnection& operator*() const { return *_connection; }

    private:
        Database* _owner;
        std::unique_ptr<SqlConnection> _connection;
    };
    Lease Acquire();

private:
    Dialect _dialect;
    std::function<std::unique_ptr<SqlConnection>()> _connect;
    std::uint64_t _serial;               // names this database in the threads' own slots
    std::shared_ptr<const void> _alive;  // expires with it, so the slots let go of its connections
    std::mutex _mutex;
    std::vector<std::unique_ptr<SqlConnection>> _idle;
};

// Begins on construction; rolls back on destruction unless Commit was called (an exception on the way out
// leaves the store as it was).
class Transaction {
public:
    Transaction(SqlConnection& connection, bool write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    SqlConnection& _connection;
    bool _open = true;
};

// The two forms, made by Database::Open.
std::unique_ptr<SqlConnection> ConnectSqlite(const std::string& path);
std::unique_ptr<SqlConnection> ConnectPostgres(const std::string& url);

}  // namespace accounts
