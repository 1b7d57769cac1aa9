// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FileIdentity.h"
#include "search/MetadataLine.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// How the cache lays out a report in bytes. Most of a photo's report repeats from one file to the
// next (the same tags in the same order, and many of the same values), so a report is kept as a
// shape (the tags, with a reference value for each, shared by many files) plus the values in which
// the file differs from its shape. Those values are kept uncompressed, in UTF-8, so that a phrase
// can be looked for in them without decoding anything.
namespace glim {

/// Which report of a file an entry holds: a file may have one of each.
enum class ReportKind {
    Plain,   ///< ExifTool's usual report
    AllTags, ///< every tag, duplicates and unknown ones too, named with its group
};

/// The report a search with or without every tag reads. The cache keeps the two apart, so that
/// switching between them reads nothing again.
inline ReportKind ReportKindFor(bool allTags) {
    return allTags ? ReportKind::AllTags : ReportKind::Plain;
}

} // namespace glim

namespace glim::cache_format {

using Lines = std::vector<MetadataLine>;

/// A report kind as the entries table keeps it. The numbers are stored: never change them.
qint64 SerialiseReportKind(ReportKind kind);
/// nullopt for a number no kind has (a damaged row).
std::optional<ReportKind> DeserialiseReportKind(qint64 stored);

/// A check over everything an entry's answer rests on: the file's key, the kind and signature of
/// the report, its shape and its own values (`raw`, `folded`, as stored). A byte flipped on the
/// disk then shows, instead of being served. A shape's own bytes need no such check: they are
/// compressed, and decompression checks them (zlib's Adler-32).
quint64 EntryChecksum(const FileIdentity& file, ReportKind kind, qint64 signatureId, qint64 shapeId,
                      QByteArrayView raw, QByteArrayView folded);

/// A value as stored: UTF-8 for any text that round-trips through it, UTF-16 otherwise (a lone
/// surrogate, such as an escaped byte of a non-UTF-8 name).
struct StoredText {
    const char* data = nullptr;
    qsizetype size = 0;
    bool wide = false;

    QString toString() const;
};

void AppendVarint(QByteArray& out, quint64 value);
void AppendText(QByteArray& out, const QString& text);

/// Reads forward from `at`; false when the bytes end or do not make sense. Inline: a search over
/// the cache reads every stored value of every file through them.
inline bool ReadVarint(const char*& at, const char* end, quint64& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at == end)
            return false;
        const auto byte = quint8(*at++);
        value |= quint64(byte & 0x7F) << shift;
        if (byte < 0x80)
            return true;
    }
    return false;
}

inline bool ReadText(const char*& at, const char* end, StoredText& text) {
    quint64 header = 0;
    if (!ReadVarint(at, end, header))
        return false;
    const quint64 size = header >> 1;
    if (size > quint64(end - at) || ((header & 1) && size % 2 != 0))
        return false;
    text = {at, qsizetype(size), (header & 1) != 0};
    at += size;
    return true;
}

/// Hash of the tag sequence: reports with the same tags in the same order share a shape.
quint64 TagsHash(const Lines& lines);
bool SameTags(const Lines& a, const Lines& b);

/// A shape's stored form: every tag and its reference value, compressed (read once per search).
QByteArray EncodeShape(const Lines& lines);
std::optional<Lines> DecodeShape(const QByteArray& stored);

/// How many values of `lines` differ from the shape's (same tags assumed).
int CountDifferences(const Lines& shape, const Lines& lines);

/// The values in which a file differs from its shape: a flag byte (1 when a value had to be kept
/// as UTF-16, which a search through the UTF-8 bytes would not find), then entries of (index step,
/// value), where the step is the index minus one past the previous entry's. `folded` holds, in the
/// entries' layout without the flag, the case-folded values of those entries whose folding changes
/// them (empty when none does).
struct Body {
    QByteArray raw;
    QByteArray folded;
};
Body EncodeBody(const Lines& shape, const Lines& lines);

/// One entry of a body.
struct BodyEntry {
    int index = 0;
    StoredText value;
};

/// Walks a body's entries (`raw` with its flag byte, `folded` without); false when the bytes are
/// damaged or name a line past `lineCount`.
bool ReadBody(const QByteArray& blob, bool withFlag, int lineCount, std::vector<BodyEntry>& entries);

/// True when the raw body holds a value kept as UTF-16.
bool HoldsWideText(const QByteArray& raw);

} // namespace glim::cache_format
