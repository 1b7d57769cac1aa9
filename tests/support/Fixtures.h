#pragma once

#include "QtPrinters.h"

#include <QString>
#include <QStringList>

namespace glim::test {

/// Writes a small JPEG (or PNG, by the file's ending) drawn by Qt.
void makeImage(const QString& path, int width = 32, int height = 24);

/// Runs the real ExifTool with `arguments` (tag assignments) on the file, in place.
void writeTags(const QString& path, const QStringList& arguments);

/// A small image with Make, Model, a comment, a date and a GPS altitude.
void makeCanonImage(const QString& path);

/// Writes raw bytes to a path given as bytes (for names that are not UTF-8).
void writeRawFile(const QByteArray& nativePath, const QByteArray& content = {});

/// Writes text to a file (UTF-8).
void writeFile(const QString& path, const QByteArray& content = {});

/// Writes an executable stand-in for ExifTool that gives `report` (lines of text, printf-escaped)
/// for every file, both when run once per file and as a warm reader (-stay_open).
void writeCannedExifTool(const QString& path, const QByteArray& report);

/// Writes an executable stand-in that passes everything to the real ExifTool, except that it
/// hangs on a file whose name holds "hang", dies (with all it started) on one whose name holds
/// "crash", and takes `slowSeconds` over one whose name holds "slow".
void writeFaultyExifTool(const QString& path, double slowSeconds = 1.5);

/// The folder the executables and program files are built into.
QString binDir();

} // namespace glim::test
