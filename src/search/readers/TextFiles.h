// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace glim {

/// Replaces the file with the text in UTF-8, without a line end. Throws RuntimeError on failure.
void WriteTextFile(const QString& text, const QString& path);

/// The file's whole text: empty for a missing file, "empty file" for a zero-length one, UTF-16
/// little-endian when the first byte is 0xFF or 0xFE (a byte-order mark stays as the first
/// character), otherwise UTF-8 with invalid bytes replaced.
QString ReadTextFile(const QString& path);

/// A report's bytes as text, decoded as ReadTextFile decodes a dump that is not empty.
QString DecodeDumpBytes(const QByteArray& data);

/// Deletes the file if it can; never reports anything.
void DeleteFileQuiet(const QString& path);

/// True when the path names a regular file (a plain look-up, no data read).
bool IsRegularFile(const QString& path);

} // namespace glim
