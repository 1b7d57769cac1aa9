// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataCacheFormat.h"

#include "common/CaseFold.h"

#include <QHashFunctions>
#include <QtEndian>
#include <cstring>
#include <zlib.h>

namespace glim::cache_format {

// The values written here are stored in rows, so changing them makes existing rows read as the
// other kind. The return after the switch is reached only by a value outside the two named kinds,
// which is then stored as Plain.
qint64 SerialiseReportKind(ReportKind kind) {
    switch (kind) {
    case ReportKind::Plain:
        return 0;
    case ReportKind::AllTags:
        return 1;
    }
    return 0;
}

// Any stored number other than 0 or 1 gives nullopt, so a damaged kind column is told apart from a
// real kind.
std::optional<ReportKind> DeserialiseReportKind(qint64 stored) {
    switch (stored) {
    case 0:
        return ReportKind::Plain;
    case 1:
        return ReportKind::AllTags;
    default:
        return std::nullopt;
    }
}

namespace {

// FNV-1a taken a word at a time: every step is a bijection of the running value, so any one
// changed byte, wherever it lies, changes the result.
class Checksum {
public:
    void add(quint64 word) { m_value = (m_value ^ word) * 0x100000001b3ull; }
    // The length goes in first, so splitting the same bytes differently gives a different sum: raw
    // "ab" with folded "" differs from raw "a" with folded "b".
    void add(QByteArrayView bytes) {
        add(quint64(bytes.size()));
        const char* at = bytes.data();
        const char* const end = at + bytes.size();
        for (; end - at >= 8; at += 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            add(word);
        }
        // The last 0 to 7 bytes are zero-padded to a whole word. An 11-byte view adds one full
        // word, then 3 bytes plus 5 zeros. A view whose length is a multiple of 8 still adds a
        // zero tail word.
        quint64 tail = 0;
        // An empty view may have no data at all: memcpy must not be handed a null pointer.
        if (end != at)
            std::memcpy(&tail, at, size_t(end - at));
        add(tail);
    }
    // The multiplication only carries low bits upward, so the high bits are folded back down into
    // the low ones.
    quint64 value() const { return m_value ^ (m_value >> 29); }

private:
    quint64 m_value = 0xcbf29ce484222325ull;
};

} // namespace

// The order of the adds is part of every stored checksum. Reordering or adding a field makes every
// existing entry fail its check.
quint64 EntryChecksum(const FileIdentity& file, ReportKind kind, qint64 signatureId, qint64 shapeId,
                      QByteArrayView raw, QByteArrayView folded) {
    Checksum sum;
    sum.add(QByteArrayView(file.pathBytes));
    for (quint64 word :
         {file.device, file.inode, quint64(file.size), quint64(file.mtimeNs), quint64(file.ctimeNs),
          quint64(SerialiseReportKind(kind)), quint64(signatureId), quint64(shapeId)})
        sum.add(word);
    sum.add(raw);
    sum.add(folded);
    return sum.value();
}

QString StoredText::toString() const {
    // For wide text, size counts bytes, halved here into UTF-16 units. The units are copied in
    // host byte order, as AppendText wrote them.
    if (!wide)
        return QString::fromUtf8(data, size);
    QString text(size / 2, Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(size / 2) * 2);
    return text;
}

// Seven bits per byte, lowest first, with the high bit set while more bytes follow. For example,
// 300 becomes 0xAC 0x02.
void AppendVarint(QByteArray& out, quint64 value) {
    while (value >= 0x80) {
        out.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// The header is the byte length shifted left once, with the low bit set for UTF-16. "abc" gives
// header 6 and 3 bytes. Text that is not valid UTF-16 would not survive UTF-8 unchanged, so its
// 16-bit units are kept as they are.
void AppendText(QByteArray& out, const QString& text) {
    if (text.isValidUtf16()) {
        const QByteArray utf8 = text.toUtf8();
        AppendVarint(out, quint64(utf8.size()) << 1);
        out.append(utf8);
    } else {
        const qsizetype bytes = text.size() * 2;
        AppendVarint(out, (quint64(bytes) << 1) | 1);
        out.append(reinterpret_cast<const char*>(text.constData()), bytes);
    }
}

// Only the tags are hashed, and the line count is mixed in at the end. Equal hashes still need
// SameTags to confirm a shape.
quint64 TagsHash(const Lines& lines) {
    quint64 hash = 1469598103934665603ull;
    for (const MetadataLine& line : lines)
        hash = (hash ^ quint64(qHash(line.tag, 0x5bd1e995))) * 1099511628211ull;
    return hash ^ lines.size();
}

bool SameTags(const Lines& a, const Lines& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].tag != b[i].tag)
            return false;
    }
    return true;
}

// Before compression the layout is a count varint, then a tag text and a value text for each line.
QByteArray EncodeShape(const Lines& lines) {
    QByteArray out;
    AppendVarint(out, lines.size());
    for (const MetadataLine& line : lines) {
        AppendText(out, line.tag);
        AppendText(out, line.value);
    }
    return qCompress(out, 6);
}

namespace {

// qCompress's layout: the plain size (4 bytes, big-endian), then a zlib stream. Inflated here
// rather than by qUncompress, which prints a warning of its own for every damaged shape.
QByteArray Inflate(const QByteArray& stored) {
    constexpr qsizetype SizeBytes = 4;
    // No zlib stream grows more than about a thousand times: a larger size is a damaged header.
    constexpr quint64 MostGrowth = 1032;
    if (stored.size() <= SizeBytes)
        return {};
    const quint32 size = qFromBigEndian<quint32>(stored.constData());
    // Size 0 is refused because an encoded shape holds at least its count. A 10-byte blob claiming
    // more than 10 × 1032 = 10320 bytes is refused before anything is allocated.
    if (size == 0 || size > quint64(stored.size()) * MostGrowth)
        return {};
    QByteArray plain(qsizetype(size), Qt::Uninitialized);
    uLongf length = size;
    // The stream must fill exactly the announced size; inflating to fewer bytes counts as damage.
    if (::uncompress(reinterpret_cast<Bytef*>(plain.data()), &length,
                     reinterpret_cast<const Bytef*>(stored.constData() + SizeBytes),
                     uLong(stored.size() - SizeBytes)) != Z_OK ||
        length != size)
        return {};
    return plain;
}

} // namespace

std::optional<Lines> DecodeShape(const QByteArray& stored) {
    const QByteArray plain = Inflate(stored);
    const char* at = plain.constData();
    const char* end = at + plain.size();
    quint64 count = 0;
    // Bounding count by the byte count keeps reserve from allocating for an absurd count.
    if (plain.isEmpty() || !ReadVarint(at, end, count) || count > quint64(plain.size()))
        return std::nullopt;
    Lines lines;
    lines.reserve(count);
    for (quint64 i = 0; i < count; ++i) {
        StoredText tag, value;
        if (!ReadText(at, end, tag) || !ReadText(at, end, value))
            return std::nullopt;
        lines.push_back({tag.toString(), value.toString()});
    }
    // Bytes left over after the last line mean the shape is damaged.
    if (at != end)
        return std::nullopt;
    return lines;
}

// Requires shape to have at least as many lines as lines; only the values are compared.
int CountDifferences(const Lines& shape, const Lines& lines) {
    int differences = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        differences += shape[i].value != lines[i].value;
    return differences;
}

Body EncodeBody(const Lines& shape, const Lines& lines) {
    Body body;
    // This is a placeholder flag byte, set at the end once every value has been seen.
    body.raw.append('\0');
    bool wide = false;
    int previous = -1;
    int previousFolded = -1;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString& value = lines[size_t(i)].value;
        if (value == shape[size_t(i)].value)
            continue;
        AppendVarint(body.raw, quint64(i - previous - 1));
        AppendText(body.raw, value);
        previous = i;
        const QString folded = FoldCase(value);
        wide = wide || !value.isValidUtf16() || !folded.isValidUtf16();
        if (folded != value) {
            AppendVarint(body.folded, quint64(i - previousFolded - 1));
            AppendText(body.folded, folded);
            previousFolded = i;
        }
    }
    body.raw[0] = char(wide);
    return body;
}

bool HoldsWideText(const QByteArray& raw) {
    // An empty raw blob has no flag byte, so it is never taken for UTF-8 only.
    return raw.isEmpty() || raw[0] != '\0';
}

bool ReadBody(const QByteArray& blob, bool withFlag, int lineCount, std::vector<BodyEntry>& entries) {
    entries.clear();
    const char* at = blob.constData();
    const char* end = at + blob.size();
    // The post-increment compares before stepping, so an empty blob fails here.
    if (withFlag && at++ == end)
        return false;
    qint64 index = -1;
    while (at != end) {
        quint64 step = 0;
        BodyEntry entry;
        // Rejecting a step of lineCount or more keeps index plus step within range. The entries
        // point into blob, so blob must outlive them.
        if (!ReadVarint(at, end, step) || step >= quint64(lineCount) || !ReadText(at, end, entry.value))
            return false;
        index += qint64(step) + 1;
        if (index >= lineCount)
            return false;
        entry.index = int(index);
        entries.push_back(entry);
    }
    return true;
}

} // namespace glim::cache_format
