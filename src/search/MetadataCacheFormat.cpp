/*
 * Turns lists of metadata lines into compact byte forms and reads them back. Each text is stored
 * behind a varint header whose low bit says whether UTF-8 or raw UTF-16 follows. A shape is the
 * full compressed list of tag and value pairs. A body keeps only the values that differ from a
 * shape, each with the gap to the previous differing index, plus a second stream of the
 * case-folded forms that differ from their values. TagsHash and SameTags find a shape with the
 * same tag sequence, and CountDifferences and EncodeBody index that shape by the list's positions.
 * The StoredText results of the readers point into the caller's buffer, which must outlive them
 * until toString is called.
 */
#include "MetadataCacheFormat.h"

#include "common/CaseFold.h"

#include <QHashFunctions>
#include <cstring>

namespace glim::cache_format {

// For wide text, data holds UTF-16 code units in the machine's byte order and size counts bytes,
// so there are size / 2 characters.
QString StoredText::toString() const {
    if (!wide)
        return QString::fromUtf8(data, size);
    QString text(size / 2, Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(size / 2) * 2);
    return text;
}

// Writes seven bits per byte, lowest group first, with the high bit set on every byte except the
// last. For example, 300 is written as 0xAC 0x02.
void AppendVarint(QByteArray& out, quint64 value) {
    while (value >= 0x80) {
        out.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// The header is the byte length shifted left by one, with the low bit set for raw UTF-16. Text
// that is not valid UTF-16, such as a lone surrogate, would not survive a round trip through
// UTF-8, so it is copied unchanged. For example, "ab" is written as 0x04 'a' 'b'.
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

// Reads at most ten bytes, for shifts 0 to 63. It fails when the input ends or no ending byte
// arrives. `at` moves forward even when it fails.
bool ReadVarint(const char*& at, const char* end, quint64& value) {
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

// The length is checked against the bytes left before any use, and an odd length is refused for
// wide text. The text is not copied.
bool ReadText(const char*& at, const char* end, StoredText& text) {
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

// Folds each tag's seeded qHash into the running value by xor and then multiply, so the order of
// the tags matters. The line count is mixed in last. Equal hashes still need SameTags to confirm.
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

// The count comes first, then each tag and value, and the whole is compressed with qCompress at
// level 6.
QByteArray EncodeShape(const Lines& lines) {
    QByteArray out;
    AppendVarint(out, lines.size());
    for (const MetadataLine& line : lines) {
        AppendText(out, line.tag);
        AppendText(out, line.value);
    }
    return qCompress(out, 6);
}

// qUncompress gives an empty array for damaged input, and that is refused. Each line needs at
// least two header bytes, so a count above the byte size cannot be true; the check also keeps
// reserve from taking a huge count. Bytes left over after the last line make the whole shape
// invalid.
std::optional<Lines> DecodeShape(const QByteArray& stored) {
    const QByteArray plain = qUncompress(stored);
    const char* at = plain.constData();
    const char* end = at + plain.size();
    quint64 count = 0;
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
    if (at != end)
        return std::nullopt;
    return lines;
}

// The shape must have at least as many lines as `lines`, in the same tag order, because only equal
// positions are compared.
int CountDifferences(const Lines& shape, const Lines& lines) {
    int differences = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        differences += shape[i].value != lines[i].value;
    return differences;
}

// raw starts with a placeholder flag byte. Each differing value is written as the gap since the
// last differing index, followed by its text. For differences at 2 and 5 the gaps are 2 and 2,
// because 2-(-1)-1 = 2 and 5-2-1 = 2. folded keeps its own gap chain, has no flag byte, and holds
// only the values whose folded form differs.
Body EncodeBody(const Lines& shape, const Lines& lines) {
    Body body;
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
    // The flag is set when any differing value or its folded form needs raw UTF-16. That is only
    // known once every value has been seen.
    body.raw[0] = char(wide);
    return body;
}

// An empty body has no flag byte, so it is treated as possibly holding wide text.
bool HoldsWideText(const QByteArray& raw) {
    return raw.isEmpty() || raw[0] != '\0';
}

// Rebuilds absolute indexes by adding each gap plus one, starting from -1. withFlag skips the
// leading byte, which the raw stream has and the folded stream lacks. A gap or index at or past
// lineCount fails. entries is cleared first, but after a failure it may still hold what was read
// before the fault, and its texts point into blob.
bool ReadBody(const QByteArray& blob, bool withFlag, int lineCount, std::vector<BodyEntry>& entries) {
    entries.clear();
    const char* at = blob.constData();
    const char* end = at + blob.size();
    if (withFlag && at++ == end)
        return false;
    qint64 index = -1;
    while (at != end) {
        quint64 step = 0;
        BodyEntry entry;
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
