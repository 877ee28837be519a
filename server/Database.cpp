#include "server/Database.hpp"

#include <atomic>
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

namespace {

// Each thread keeps the connection it last used, per database, so that a thread that serves request after
// request (every HTTP worker) takes no shared lock to get it: a lock all workers take twice a request is
// where they queue when the machine is busy and the holder loses its core. The shared pool holds the rest.
struct ThreadConnection {
    std::uint64_t database;  // Database::_serial
    std::weak_ptr<const void> alive;
    std::unique_ptr<SqlConnection> connection;
};
thread_local std::vector<ThreadConnection> tConnections;
std::atomic<std::uint64_t> gNextSerial{1};

ThreadConnection& ThreadSlot(std::uint64_t database, const std::shared_ptr<const void>& alive) {
    // Connections of databases closed meanwhile go now (serials are never reused, so none is mistaken).
    std::erase_if(tConnections, [](const ThreadConnection& slot) { return slot.alive.expired(); });
    for (ThreadConnection& slot : tConnections)
        if (slot.database == database) return slot;
    return tConnections.emplace_back(ThreadConnection{database, alive, nullptr});
}

}  // namespace

Database::Database(Dialect dialect, std::function<std::unique_ptr<SqlConnection>()> connect)
    : _dialect(dialect), _connect(std::move(connect)), _serial(gNextSerial++), _alive(std::make_shared<int>(0)) {}

Database::Lease Database::Acquire() {
    if (ThreadConnection& slot = ThreadSlot(_serial, _alive); slot.connection)
        return Lease(*this, std::move(slot.connection));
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
    if (ThreadConnection& slot = ThreadSlot(_owner->_serial, _owner->_alive); !slot.connection) {
        slot.connection = std::move(_connection);
        return;
    }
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
