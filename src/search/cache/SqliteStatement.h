// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace glim {

/// An SQLite call that failed: its extended result code and SQLite's words for it.
struct SqliteError {
    int code = 0;
    QString what;
    int systemError = 0; ///< the errno of the failed system call behind it, if any

    int primary() const { return code & 0xff; }
};

/// Runs statements that hand back no rows. Throws SqliteError.
void SqliteExecute(sqlite3* db, const char* sql);

/// The first column of the first row of `sql`; 0 when there is no row. Throws SqliteError.
qint64 SqliteInteger(sqlite3* db, const char* sql);

/// One use of a prepared statement. Made from SQL, the statement is prepared for this use alone
/// and finalized at its end. Made from a SqliteStatementSet, it is the statement kept there, and
/// the end of the use resets it and clears its bindings, however the use ends (as Nextcloud
/// desktop's PreparedSqlQuery does): a walk that an error left half-way never keeps its read
/// transaction, and with it an old state of the file, open.
class SqliteStatement {
public:
    /// Throws SqliteError when `sql` cannot be prepared.
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int i, qint64 value);
    /// The bytes are not copied: they must outlive the step.
    SqliteStatement& bind(int i, const QByteArray& bytes);
    SqliteStatement& bindNull(int i);

    /// True while there is a row. Throws SqliteError.
    bool step();
    /// Steps through and resets, for a statement that hands back no rows.
    void run();
    /// Ready to run again, bindings cleared.
    void reset();

    qint64 integer(int column) const;
    bool isNull(int column) const;
    /// A view on the row's bytes, valid until the next step or reset.
    QByteArray view(int column) const;
    QByteArray bytes(int column) const;

private:
    friend class SqliteStatementSet;
    SqliteStatement(sqlite3* db, sqlite3_stmt* kept);

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_owned = true;
};

/// The statements a store runs again and again, by number (an enum of the store's), each
/// prepared on its first use and kept until finalizeAll().
class SqliteStatementSet {
public:
    explicit SqliteStatementSet(size_t count) : m_kept(count, nullptr) {}
    ~SqliteStatementSet() { finalizeAll(); }
    SqliteStatementSet(const SqliteStatementSet&) = delete;
    SqliteStatementSet& operator=(const SqliteStatementSet&) = delete;

    /// Throws SqliteError when `sql` cannot be prepared.
    SqliteStatement use(sqlite3* db, size_t key, const char* sql);
    void finalizeAll();

private:
    std::vector<sqlite3_stmt*> m_kept;
};

} // namespace glim
