// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QtPrinters.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace glim::test {

/// Writes a small JPEG (or PNG, by the file's ending) drawn by Qt.
void makeImage(const QString& path, int width = 32, int height = 24);

/// Runs the real ExifTool with `arguments` (tag assignments) on the file, in place.
void writeTags(const QString& path, const QStringList& arguments);

/// A small image with Make, Model, a comment, a date and a GPS altitude.
void makeCanonImage(const QString& path);

/// The pattern that makeBacktrackingPng's slow values are written for.
inline const QString BacktrackingPattern = QStringLiteral("(\\w+\\s?)+$");

/// A small PNG with text chunks: "Note0000" holds "ab ab", which BacktrackingPattern matches at
/// once, and "Note0001" onwards (`slowValues` of them) hold "ab ab ... ab !", over each of which
/// the engine spends its whole backtracking limit (a few hundred milliseconds) and gives up.
void makeBacktrackingPng(const QString& path, int slowValues);

/// Writes raw bytes to a path given as bytes (for names that are not UTF-8).
void writeRawFile(const QByteArray& nativePath, const QByteArray& content = {});

/// Writes text to a file (UTF-8).
void writeFile(const QString& path, const QByteArray& content = {});

/// Writes an executable stand-in for ExifTool that gives `report` (lines of text, printf-escaped)
/// for every file, both when run once per file and as a warm reader (-stay_open).
void writeCannedExifTool(const QString& path, const QByteArray& report);

/// Writes an executable stand-in that passes everything to the real ExifTool, except that it
/// hangs on a file whose name holds "hang", dies (with all it started) on one whose name holds
/// "crash", and takes `slowSeconds` over one whose name holds "slow". As it starts to hang it makes
/// the file `path` + ".hanging", so that a test knows the hang is in hand without waiting for it.
void writeFaultyExifTool(const QString& path, double slowSeconds = 1.5);

/// The folder the executables and program files are built into.
QString binDir();

/// What glimmerine-find --help printed first and how it ended, under this environment with
/// LANGUAGE, LC_ALL and LC_MESSAGES taken out and `settings` put in.
struct HelpStart {
    int exitCode = -1;
    QString firstLine;
};
HelpStart FindHelpUnder(const QList<QPair<QString, QString>>& settings);

} // namespace glim::test
