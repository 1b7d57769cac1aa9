#pragma once

#include <QByteArray>
#include <QStringView>

class QIODevice;

namespace glim {

class ResultTable;

/// Results as comma-separated values, the way spreadsheets read them: UTF-8 without a byte-order
/// mark, lines ending in CR LF, a field in double quotes only when it holds a comma, a quote, a
/// CR or an LF (a quote inside doubled). Values are written exactly as they are; a path holding
/// bytes that are not UTF-8 is written as those bytes, as the file system has it.

/// "Image,Metadata Tag,Value" and its line end.
QByteArray CsvHeader();

/// One line of path, tag and value, with its line end.
QByteArray CsvRecord(QStringView path, QStringView tag, QStringView value);

/// Writes the header and the ticked rows. False as soon as the device refuses a write.
bool WriteCsv(const ResultTable& table, QIODevice& device);

/// One JSON object {"path","tag","value"} and an LF: a line of JSON Lines.
QByteArray JsonLine(QStringView path, QStringView tag, QStringView value);

/// Writes the ticked rows as JSON Lines. False as soon as the device refuses a write.
bool WriteJsonLines(const ResultTable& table, QIODevice& device);

} // namespace glim
