#include "server/Database.hpp"

#include <charconv>

namespace accounts {

const std::string& SqlRow::Text(std::size_t column) const {
    static const std::string kEmpty;
    const auto& cell = cells.at(column);
    return cell ? *cell : kEmpty;
}

std::int64_t SqlRow::Int(std::size_t column) const {
    const std::string& text = Text(column);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        if (text.empty()) return 0;
        throw DatabaseError("column " + std::to_string(column) + " is not an integer");
    }
    return value;
}

std::unique_ptr<Database> Database::Open(const std::string& target) {
    const bool postgres = target.starts_with("postgresql://") || target.starts_with("postgres://");
    auto database = postgres
                        ? std::make_unique<Database>(Dialect::postgres, [target] { return ConnectPostgres(target); })
                        : std::make_unique<Database>(Dialect::sqlite, [target] { return ConnectSqlite(target); });
    database->Acquire();  // connect once now; the connection waits in the pool
    return database;
}

Database::Database(Dialect dialect, std::function<std::unique_ptr<SqlConnection>()> connect)
    : _dialect(dialect), _connect(std::move(connect)) {}

Database::Lease Database::Acquire() {
    {
        std::lock_guard lock(_mutex);
        if (!_idle.empty()) {
            std::unique_ptr<SqlConnection> connection = std::move(_idle.back());
            _idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, _connect());  // connect outside the lock: a slow connect holds up nobody else
}

Database::Lease::Lease(Database& owner, std::unique_ptr<SqlConnection> connection)
    : _owner(&owner), _connection(std::move(connection)) {}

Database::Lease::~Lease() {
    if (!_connection || _connection->Broken()) return;
    std::lock_guard lock(_owner->_mutex);
    _owner->_idle.push_back(std::move(_connection));
}

Transaction::Transaction(SqlConnection& connection, bool write) : _connection(connection) {
    connection.Begin(write);
}

Transaction::~Transaction() {
    if (!_open) return;
    try {
        _connection.Rollback();
    } catch (const DatabaseError&) {
        // The connection is gone; the store drops the unfinished transaction itself.
    }
}

void Transaction::Commit() {
    _connection.Commit();  // a commit that fails leaves the transaction open for the destructor to roll back
    _open = false;
}

}  // namespace accounts
