// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct sqlite3;

// The cache's SQLite database: opening it, telling ours from anything else, and its tables.
namespace glim::cache_database {

/// Marks the database as Glimmerine's metadata cache (SQLite's application_id: "Glmr").
constexpr quint32 ApplicationId = 0x476c6d72;

/// The size of a new cache's pages, in bytes.
constexpr int PageSize = 16384;

/// The code of the SqliteError OpenDatabase throws for a database that is not a cache of ours.
constexpr int NotOurs = -1;

/// Opens the database file `path` (readied by cache_files::PrepareFile) without following a
/// link, and makes it ready for use: an empty file gets the tables; a cache of this schema is
/// used as it is; a cache of an earlier Glimmerine (no application id, known by its tables) or of
/// another schema version of ours is emptied and built anew. Any other database is not touched:
/// SqliteError with code NotOurs. Other failures throw SqliteError too; the connection is closed.
sqlite3* OpenDatabase(const QByteArray& path, int busyTimeoutMs);

/// Drops the entries of files not seen for `maxAgeDays` days before `day` (days since the epoch),
/// then, while the database holds more than `sizeLimitBytes`, the entries seen longest ago. At
/// most once a day, across all programs: true when it did. Throws SqliteError.
bool Prune(sqlite3* db, qint64 day, int maxAgeDays, qint64 sizeLimitBytes);

} // namespace glim::cache_database
