// The one schema of the account store, for SQLite and PostgreSQL alike, kept as numbered migrations: a
// database is brought up to the newest version when the service or an operator command opens it.
#pragma once

#include <string>
#include <string_view>

#include "server/Database.hpp"

namespace accounts {

// Applies every migration the database lacks, each in order, all in one write transaction. On PostgreSQL an
// advisory lock makes nodes that start at the same moment take turns. Throws DatabaseError, also when the
// database was made by a newer version of the service (it refuses to guess at a schema it does not know).
void MigrateSchema(Database& database);

// The version MigrateSchema brings a database to.
int LatestSchemaVersion();

// `sql` with its {now} (the database clock in whole seconds since 1970) written in the dialect's form.
std::string DialectSql(Dialect dialect, std::string_view sql);

}  // namespace accounts
