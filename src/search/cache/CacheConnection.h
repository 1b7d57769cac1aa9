// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CacheShapes.h"
#include "SqliteStatement.h"

#include <QByteArray>
#include <sqlite3.h>

namespace glim::cache_impl {

/// One connection to the cache's database, with the statements prepared on it and the shapes it
/// has read or made. The cache keeps two: one for look-ups, on the threads that look up, and one
/// for its writer thread. Calls throw SqliteError.
struct CacheConnection {
    sqlite3* db = nullptr;
    SqliteStatementSet statements;
    CacheShapes shapes;

    explicit CacheConnection(size_t statementCount) : statements(statementCount) {}
    ~CacheConnection() { close(); }
    CacheConnection(const CacheConnection&) = delete;
    CacheConnection& operator=(const CacheConnection&) = delete;

    SqliteStatement statement(size_t which, const char* sql) { return statements.use(db, which, sql); }

    void close() {
        statements.finalizeAll();
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
        shapes.forget();
    }
};

} // namespace glim::cache_impl
