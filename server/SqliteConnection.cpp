// The SQLite form of the store: one file in WAL mode, so the HTTP threads read side by side while a write goes
// on, and writers wait their turn (up to the busy timeout) instead of failing.
#include <sqlite3.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/Database.hpp"

namespace accounts {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// SQLite counts every allocation under one process-wide mutex unless told not to; with dozens of HTTP threads
// reading at once that mutex was the busiest lock of the account request. Must be set before the library
// initialises, so once, before the first connection opens.
void ConfigureLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// One connection with its own cache of prepared statements, keyed by SQL text. Query and Execute
// both go through Bound, step the statement to its end and hand the last result code to Finish,
// which leaves the statement ready for reuse. SQLite's own locking is off for the connection
// (NOMUTEX) and the cache has none, so two threads must not use one object at the same time.
class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        ConfigureLibraryOnce();
        int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle, which holds the message and must be
            // closed; it is null only when SQLite could not allocate one. The message is copied
            // before the close frees it.
            std::string problem = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
            sqlite3_close(_db);
            throw DatabaseError("cannot open SQLite database " + path + ": " + problem);
        }
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, kBusyTimeoutMs);
        Run("PRAGMA journal_mode=WAL");
        // SQLite keeps this setting per connection, not in the file, so it has to be repeated on
        // every open.
        Run("PRAGMA foreign_keys=ON");
    }

    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalised ones.
        for (auto& [sql, statement] : _statements)
            sqlite3_finalize(statement.handle);
        sqlite3_close(_db);
    }

    std::vector<SqlRow> Query(const std::string& sql, const SqlParams& params) override {
        Prepared& statement = Bound(sql, params);
        std::vector<SqlRow> rows;
        const int columns = sqlite3_column_count(statement.handle);
        int rc;
        while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
            SqlRow& row = rows.emplace_back();
            row.cells.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // NULL becomes an empty cell, distinct from a cell holding empty text. Other types
                // are read as text, so the integer 42 arrives as "42".
                if (sqlite3_column_type(statement.handle, c) == SQLITE_NULL) {
                    row.cells.emplace_back();
                } else {
                    // The text is fetched before its byte count, since fetching may convert the
                    // value and so change the count. The count also keeps text with a zero byte in
                    // it whole.
                    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, c));
                    row.cells.emplace_back(
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement.handle, c))));
                }
            }
        }
        Finish(statement, rc);
        return rows;
    }

    std::int64_t Execute(const std::string& sql, const SqlParams& params) override {
        Prepared& statement = Bound(sql, params);
        int rc;
        while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        }
        Finish(statement, rc);
        // Rows changed by the latest INSERT, UPDATE or DELETE; other statements leave the number
        // as it was.
        return sqlite3_changes64(_db);
    }

    // IMMEDIATE takes the write lock at the start, where the busy timeout applies. A plain BEGIN
    // that reads first and writes later can be refused at once if another connection wrote in
    // between.
    void Begin(bool write) override { Run(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    void Commit() override { Run("COMMIT"); }
    void Rollback() override {
        // Some errors make SQLite roll back by itself; a ROLLBACK with no transaction open would
        // then be an error of its own.
        if (!sqlite3_get_autocommit(_db)) Run("ROLLBACK");
    }

private:
    struct Prepared {
        sqlite3_stmt* handle = nullptr;
        std::vector<int> slots;  // slots[i]: SQLite's index of the parameter named "$<i+1>"
    };

    void Run(const std::string& sql) { Execute(sql, {}); }

    // The reference stays valid as the cache grows, because unordered_map does not move its
    // elements on a rehash. When Prepare throws, nothing is cached.
    Prepared& Bound(const std::string& sql, const SqlParams& params) {
        auto it = _statements.find(sql);
        if (it == _statements.end()) it = _statements.emplace(sql, Prepare(sql)).first;
        Prepared& statement = it->second;
        if (params.size() != statement.slots.size())
            throw DatabaseError("statement takes " + std::to_string(statement.slots.size()) + " values, " +
                                std::to_string(params.size()) + " given");
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int slot = statement.slots[i];
            // Text is bound as SQLITE_TRANSIENT, so SQLite takes its own copy and the caller's
            // string need not outlive the binding.
            int rc = std::visit(
                [&](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, std::nullptr_t>)
                        return sqlite3_bind_null(statement.handle, slot);
                    else if constexpr (std::is_same_v<T, std::int64_t>)
                        return sqlite3_bind_int64(statement.handle, slot, value);
                    else
                        return sqlite3_bind_text64(statement.handle, slot, value.data(), value.size(), SQLITE_TRANSIENT,
                                                   SQLITE_UTF8);
                },
                params[i]);
            if (rc != SQLITE_OK) Fail(rc, statement);
        }
        return statement;
    }

    Prepared Prepare(const std::string& sql) {
        Prepared statement;
        int rc = sqlite3_prepare_v3(_db, sql.c_str(), static_cast<int>(sql.size() + 1), SQLITE_PREPARE_PERSISTENT,
                                    &statement.handle, nullptr);
        if (rc != SQLITE_OK) throw DatabaseError(std::string("SQLite: ") + sqlite3_errmsg(_db));
        const int count = sqlite3_bind_parameter_count(statement.handle);
        statement.slots.assign(static_cast<std::size_t>(count), 0);
        // SQLite numbers named parameters by first appearance, and a repeated name shares one
        // index. For "VALUES ($2, $1, $2)" it gives $2 index 1 and $1 index 2, so slots is {2, 1}.
        // A bare ? has no name and is refused, as is a gap: $1 and $3 make a count of 2, and 3
        // exceeds it.
        for (int index = 1; index <= count; ++index) {
            const char* name = sqlite3_bind_parameter_name(statement.handle, index);
            int number = name && name[0] == '$' ? std::atoi(name + 1) : 0;
            if (number < 1 || number > count) {
                sqlite3_finalize(statement.handle);
                throw DatabaseError("parameters must be named $1..$" + std::to_string(count));
            }
            statement.slots[static_cast<std::size_t>(number - 1)] = index;
        }
        return statement;
    }

    // Resets before looking at `rc`, so a failed statement is reusable too, and a finished one no
    // longer holds a read open or keeps its bound values.
    void Finish(Prepared& statement, int rc) {
        sqlite3_reset(statement.handle);
        sqlite3_clear_bindings(statement.handle);
        if (rc != SQLITE_DONE) Fail(rc, statement);
    }

    [[noreturn]] void Fail(int rc, Prepared& statement) {
        sqlite3_reset(statement.handle);
        std::string problem = std::string("SQLite: ") + sqlite3_errstr(rc) + ": " + sqlite3_errmsg(_db);
        // Extended codes carry the primary code in their low byte: a unique violation, 2067, gives
        // 2067 & 0xFF = 19, SQLITE_CONSTRAINT.
        if ((rc & 0xFF) == SQLITE_CONSTRAINT) throw ConstraintError(problem);
        throw DatabaseError(problem);
    }

    sqlite3* _db = nullptr;
    std::unordered_map<std::string, Prepared> _statements;
};

}  // namespace

std::unique_ptr<SqlConnection> ConnectSqlite(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace accounts
