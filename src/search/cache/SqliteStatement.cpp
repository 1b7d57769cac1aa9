// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteStatement.h"

#include <sqlite3.h>

namespace glim {

namespace {

// The connection's extended code is preferred; when it reads SQLITE_OK, the call's own result code
// is used instead, so a thrown error never carries success as its code.
SqliteError LastError(sqlite3* db, int rc) {
    const int code = sqlite3_extended_errcode(db);
    return {code == SQLITE_OK ? rc : code, QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_system_errno(db)};
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql, unsigned flags) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw LastError(db, rc);
    return stmt;
}

} // namespace

void SqliteExecute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    // sqlite3_exec runs each statement of `sql` in turn; when it fails, its allocated message
    // replaces the connection's text and is then freed with sqlite3_free.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        SqliteError error = LastError(db, rc);
        if (message)
            error.what = QString::fromUtf8(message);
        sqlite3_free(message);
        throw error;
    }
}

qint64 SqliteInteger(sqlite3* db, const char* sql) {
    SqliteStatement s(db, sql);
    // The statement is left on its row; the destructor finalizes it, since it was prepared here.
    return s.step() ? s.integer(0) : 0;
}

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : m_db(db), m_stmt(Prepare(db, sql, 0)) {}

// Not owned: the destructor only resets it, so the set can hand the same statement to the next
// use.
SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* kept) : m_db(db), m_stmt(kept), m_owned(false) {}

SqliteStatement::~SqliteStatement() {
    if (m_owned)
        sqlite3_finalize(m_stmt);
    else
        reset();
}

SqliteStatement& SqliteStatement::bind(int i, qint64 value) {
    sqlite3_bind_int64(m_stmt, i, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int i, const QByteArray& bytes) {
    // A null QByteArray has no data pointer; SQLite would store NULL instead of an empty blob.
    if (bytes.isNull())
        sqlite3_bind_zeroblob(m_stmt, i, 0);
    else
        sqlite3_bind_blob64(m_stmt, i, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int i) {
    sqlite3_bind_null(m_stmt, i);
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is read before sqlite3_reset, which can change the connection's error code and
    // message; the reset ends a half-done walk.
    const SqliteError error = LastError(m_db, rc);
    sqlite3_reset(m_stmt);
    throw error;
}

void SqliteStatement::run() {
    step();
    reset();
}

void SqliteStatement::reset() {
    sqlite3_reset(m_stmt);
    // Clearing matters for kept statements: blobs are bound with SQLITE_STATIC, so without this a
    // later use would still point at bytes that may be gone.
    sqlite3_clear_bindings(m_stmt);
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QByteArray SqliteStatement::view(int column) const {
    const void* data = sqlite3_column_blob(m_stmt, column);
    // No copy is made: the array points into SQLite's row buffer.
    return QByteArray::fromRawData(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStatement::bytes(int column) const {
    const void* data = sqlite3_column_blob(m_stmt, column);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column));
}

SqliteStatement SqliteStatementSet::use(sqlite3* db, size_t key, const char* sql) {
    // `key` must be below the count the set was made with; vector indexing does no check.
    sqlite3_stmt*& kept = m_kept[key];
    if (!kept)
        kept = Prepare(db, sql, SQLITE_PREPARE_PERSISTENT);
    return SqliteStatement(db, kept);
}

void SqliteStatementSet::finalizeAll() {
    for (sqlite3_stmt*& kept : m_kept) {
        // Setting the slot to nullptr lets use() prepare it again, and a second finalizeAll()
        // finalizes nullptr, which SQLite ignores.
        sqlite3_finalize(kept);
        kept = nullptr;
    }
}

} // namespace glim
