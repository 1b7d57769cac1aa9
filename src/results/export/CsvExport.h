// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringView>
#include <initializer_list>

class QIODevice;

namespace glim {

class ResultTable;

/// Results as comma-separated values, the way spreadsheets read them: UTF-8 without a byte-order
/// mark, lines ending in CR LF, a field in double quotes only when it holds a comma, a quote, a
/// CR or an LF (a quote inside doubled). A field that a spreadsheet would take for a formula (one
/// starting with "=", "+", "-", "@", a TAB or a CR, unless the whole of it is a plain number such
/// as "-5" or "+0.7") starts with an apostrophe, so that it stays text. A path holding bytes that
/// are not UTF-8 has each of them written as U+FFFD, as the workbook does.

/// "Image,Metadata Tag,Value" and its line end.
QByteArray CsvHeader();

/// One line of path, tag and value, with its line end.
QByteArray CsvRecord(QStringView path, QStringView tag, QStringView value);

/// One line of any fields, written as CsvRecord writes its three, with its line end.
QByteArray CsvFields(std::initializer_list<QStringView> fields);

/// Writes the header and the ticked rows. False as soon as the device refuses a write.
bool WriteCsv(const ResultTable& table, QIODevice& device);

/// One JSON object {"path","tag","value"} and an LF: a line of JSON Lines. A byte of a name that
/// was not UTF-8 is kept as its escape \udcXX (Python's os.fsencode turns it back into the byte).
QByteArray JsonLine(QStringView path, QStringView tag, QStringView value);

/// Writes the ticked rows as JSON Lines. False as soon as the device refuses a write.
bool WriteJsonLines(const ResultTable& table, QIODevice& device);

} // namespace glim
