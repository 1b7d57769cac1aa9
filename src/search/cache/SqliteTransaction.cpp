// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteTransaction.h"

#include "SqliteStatement.h"

#include <sqlite3.h>

namespace glim {

SqliteTransaction::SqliteTransaction(sqlite3* db, Mode mode) : m_db(db) {
    SqliteExecute(m_db, mode == Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction() {
    // SQLite may have rolled back already (after a full disk or an interrupt); a second ROLLBACK
    // would only fail.
    if (m_open && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    SqliteExecute(m_db, "COMMIT");
    m_open = false;
}

} // namespace glim
