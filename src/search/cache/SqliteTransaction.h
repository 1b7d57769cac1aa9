// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct sqlite3;

namespace glim {

/// A transaction for the length of a scope: begun when made, committed by commit(), rolled back
/// when the scope ends without that (an error thrown on the way, an early return), so that no
/// path out of a write leaves the lock held or half a batch in the file.
class SqliteTransaction {
public:
    /// Immediate takes the write lock at once, so that a writer that must wait does so at its
    /// start, before it has read anything another writer could change.
    enum class Mode { Deferred, Immediate };

    /// Throws SqliteError when the transaction cannot be begun.
    explicit SqliteTransaction(sqlite3* db, Mode mode = Mode::Deferred);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    /// Throws SqliteError; the transaction is then rolled back when the guard goes.
    void commit();

private:
    sqlite3* m_db;
    bool m_open = true;
};

} // namespace glim
