// The PostgreSQL form of the store, through libpq: one server database that several service nodes share.
// Statements are prepared once per connection under a name of their own and then run with text parameters;
// PostgreSQL infers each parameter's type from where it stands.
#include <libpq-fe.h>

#include <string>
#include <unordered_map>

#include "server/Database.hpp"

namespace accounts {
namespace {

// SQLSTATE class 23: integrity constraint violation.
bool IsConstraintViolation(const PGresult* result) {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return state && state[0] == '2' && state[1] == '3';
}

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) {
        // The URL is expanded in place of "dbname"; keywords before it are defaults the URL may override.
        const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
        const char* values[] = {"5", "lastline-accounts", url.c_str(), nullptr};
        _conn = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
        if (!_conn || PQstatus(_conn) != CONNECTION_OK) {
            // libpq's message names the host and the problem; it never repeats the password.
            std::string problem = _conn ? PQerrorMessage(_conn) : "out of memory";
            while (!problem.empty() && (problem.back() == '\n' || problem.back() == ' '))
                problem.pop_back();
            PQfinish(_conn);
            throw DatabaseError("cannot connect to PostgreSQL: " + problem);
        }
        Run("SET client_min_messages TO warning");
    }

    ~PostgresConnection() override { PQfinish(_conn); }

    std::vector<SqlRow> Query(const std::string& sql, const SqlParams& params) override {
        Result result = RunPrepared(sql, params);
        std::vector<SqlRow> rows;
        const int count = PQntuples(result.get()), columns = PQnfields(result.get());
        rows.reserve(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) {
            SqlRow& row = rows.emplace_back();
            row.cells.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result.get(), r, c))
                    row.cells.emplace_back();
                else
                    row.cells.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                       static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
        }
        return rows;
    }

    std::int64_t Execute(const std::string& sql, const SqlParams& params) override {
        Result result = RunPrepared(sql, params);
        const char* changed = PQcmdTuples(result.get());
        return changed && *changed ? std::stoll(changed) : 0;
    }

    // Read transactions are REPEATABLE READ, so the three reads of an account see one moment; writes keep the
    // default READ COMMITTED, under which a conditional UPDATE re-checks its condition on a row another
    // transaction changed meanwhile (so one code is redeemed once).
    void Begin(bool write) override { Run(write ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }
    void Commit() override { Run("COMMIT"); }
    void Rollback() override { Run("ROLLBACK"); }
    bool Broken() const override { return PQstatus(_conn) != CONNECTION_OK; }

private:
    struct ResultDeleter {
        void operator()(PGresult* r) const { PQclear(r); }
    };
    using Result = std::unique_ptr<PGresult, ResultDeleter>;

    void Run(const char* sql) { Check(Result(PQexec(_conn, sql))); }

    Result RunPrepared(const std::string& sql, const SqlParams& params) {
        auto it = _statements.find(sql);
        if (it == _statements.end()) {
            std::string name = "s" + std::to_string(_statements.size() + 1);
            Check(Result(PQprepare(_conn, name.c_str(), sql.c_str(), 0, nullptr)));
            it = _statements.emplace(sql, std::move(name)).first;
        }
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                texts[i] = std::to_string(*number);
                values[i] = texts[i].c_str();
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                values[i] = text->c_str();
            }  // NULL stays nullptr
        }
        return Check(Result(PQexecPrepared(_conn, it->second.c_str(), static_cast<int>(values.size()), values.data(),
                                           nullptr, nullptr, 0)));
    }

    Result Check(Result result) {
        ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        // Only the primary message and the SQLSTATE: the detail line may quote a stored value.
        const char* primary = result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        std::string problem = std::string("PostgreSQL: ") + (primary ? primary : "connection lost") +
                              (state ? std::string(" (") + state + ")" : "");
        if (result && IsConstraintViolation(result.get())) throw ConstraintError(problem);
        throw DatabaseError(problem);
    }

    PGconn* _conn = nullptr;
    std::unordered_map<std::string, std::string> _statements;  // SQL text -> prepared statement name
};

}  // namespace

std::unique_ptr<SqlConnection> ConnectPostgres(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace accounts
