// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindOutput.h"

#include "common/NativeText.h"
#include "results/export/AlignedText.h"
#include "results/export/CsvExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <array>

namespace glim {

namespace {

// ColumnTag and ColumnFiles index a row's two cells (0 and 1); TagCountColumns, at 2, sizes each
// row array and is what columns() reports.
enum TagCountColumn { ColumnTag, ColumnFiles, TagCountColumns };

// The counts as a table, so that the aligned text is written by the results' own writer.
class TagCountTable final : public ResultTable {
public:
    explicit TagCountTable(std::vector<std::array<QString, TagCountColumns>> rows)
        : m_rows(std::move(rows)) {}

    using ResultTable::cell;
    int columns() const override { return TagCountColumns; }
    QString header(int column) const override {
        return column == ColumnTag ? QStringLiteral("Tag") : QStringLiteral("Files");
    }
    int rows() const override { return int(m_rows.size()); }
    // Reads straight from the stored arrays with no bounds check, so row must be below rows() and
    // column below TagCountColumns.
    QStringView cell(int row, int column) const override { return m_rows[size_t(row)][size_t(column)]; }
    bool isTicked(int) const override { return true; }

private:
    std::vector<std::array<QString, TagCountColumns>> m_rows;
};

// A JSON string as QJsonDocument writes one, so that a stray byte of a name is kept as \udcXX as
// in the search's lines.
QByteArray JsonString(const QString& text) {
    // Wraps the text in a one-element array and strips the brackets from the compact output: for
    // a, ["a"] of size 5 gives mid(1, 3), the quoted "a".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

// Backslash is doubled too, so that a name holding a real backslash then t stays apart from an
// escaped TAB: a TAB between a and b gives a\tb, while the text a\tb gives a\\tb.
QString TsvField(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

bool IsControl(char16_t c) {
    return c < 0x20 || c == 0x7f;
}

// C1 controls (U+009B opens an escape sequence on many terminals, as ESC [ does) and the
// bidirectional embeddings, overrides and isolates, which turn the text after them around so that
// "gpj.exe" reads "exe.jpg". They are characters a name may well hold, not stray bytes: they are
// written by their code point.
bool IsShownByCodePoint(char16_t c) {
    return (c >= 0x80 && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// The range TerminalEscaped treats as stray bytes of a name and writes back as \xNN.
bool IsEscapedByte(char16_t c) {
    return c >= 0xdc80 && c <= 0xdcff;
}

QString CodePointEscape(char16_t c) {
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

// The first loop is a fast path that returns the text as it is when it holds no control, C1 or
// bidirectional character and no surrogate. Any surrogate stops it, even a valid pair, which the
// copy loop below then passes through whole.
QString TerminalEscaped(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && !IsControl(text[i].unicode()) && !IsShownByCodePoint(text[i].unicode()) &&
           !text[i].isSurrogate())
        ++i;
    if (i == text.size())
        return text.toString();
    QString out = text.left(i).toString();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A high surrogate followed by a low one is a character outside the BMP: both halves are
        // copied and the low one is skipped, so only unpaired surrogates reach the tests below.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text[i];
            out += text[++i];
        } else if (IsShownByCodePoint(c)) {
            out += CodePointEscape(c);
        } else if (IsControl(c) || IsEscapedByte(c)) {
            // The byte the name holds there.
            const auto byte = uchar(encodeBytes(QString(QChar(c))).front());
            // encodeBytes turns the single character back into its byte and front() takes it; ESC,
            // U+001B, comes out as \x1b.
            out += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        } else {
            out += text[i];
        }
    }
    return out;
}

QByteArray TerminalEscapedJson(const QByteArray& line) {
    // The characters stand inside the line's strings, where JSON takes \uXXXX for any of them.
    const QString text = QString::fromUtf8(line);
    // Only the C1 and bidirectional ranges are looked for; a line with none is returned as the
    // same bytes, without re-encoding.
    qsizetype i = 0;
    while (i < text.size() && !IsShownByCodePoint(text[i].unicode()))
        ++i;
    if (i == text.size())
        return line;
    QString out = text.left(i);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out += IsShownByCodePoint(c) ? CodePointEscape(c) : QString(text[i]);
    }
    return out.toUtf8();
}

FindOutput::FindOutput(ExportFormat format, bool toTerminal, Sink sink)
    : m_format(format), m_toTerminal(toTerminal), m_sink(std::move(sink)) {}

// Only csv has a header; the other formats write nothing here and report success.
bool FindOutput::begin() {
    return m_format != ExportFormat::Csv || m_sink(CsvHeader());
}

bool FindOutput::add(const QString& path, const QString& tag, const QString& value) {
    switch (m_format) {
    case ExportFormat::Csv:
        return m_sink(CsvRecord(shown(path), shown(tag), shown(value)));
    case ExportFormat::Tsv:
        // TsvField runs before the terminal escaping, so a TAB in a name leaves as \t and never
        // reaches TerminalEscaped as the control \x09.
        return m_sink(encodeBytes(shown(TsvField(path)) + u'\t' + shown(TsvField(tag)) + u'\t' +
                                  shown(TsvField(value)) + u'\n'));
    // JsonLine gets the raw text, not shown(); for a terminal only the C1 and bidirectional
    // escapes are added afterwards.
    case ExportFormat::JsonLines:
        // JSON escapes C0 controls itself, and keeps stray bytes as \udcXX.
        return m_sink(m_toTerminal ? TerminalEscapedJson(JsonLine(path, tag, value))
                                   : JsonLine(path, tag, value));
    case ExportFormat::AlignedText:
    case ExportFormat::AlignedColumns:
        // Held with the ticked flag set; no write happens here, so the result is true.
        m_held.data().push_back({shown(path), shown(tag), shown(value), true});
        return true;
    }
    // Reached only for a format the switch does not name; the line is then dropped.
    return true;
}

bool FindOutput::finish() {
    const bool aligned = m_format == ExportFormat::AlignedText || m_format == ExportFormat::AlignedColumns;
    // An aligned result with no held row prints nothing at all, not even the header line that csv
    // gets from begin().
    if (!aligned || m_held.rows() == 0)
        return true;
    const std::vector<int> widths = ColumnWidths(m_held, true);
    const AlignedRowsLayout layout = AlignedLayoutOf(m_format);
    // The header line, ended by CRLF, seeds the text that WriteAlignedRows adds the rows to; each
    // piece it hands over is turned into bytes by encodeBytes for the sink.
    QString text = AlignedHeaderLine(m_held, widths, layout.bareLastColumn) + QStringLiteral("\r\n");
    return WriteAlignedRows(m_held, widths, layout, text,
                            [this](const QString& piece) { return m_sink(encodeBytes(piece)); });
}

bool WriteTagCounts(const std::vector<TagCount>& counts, ExportFormat format, bool toTerminal,
                    const FindOutput::Sink& sink) {
    const auto shown = [toTerminal](const QString& text) {
        return toTerminal ? TerminalEscaped(text) : text;
    };
    switch (format) {
    case ExportFormat::Csv: {
        // The csv header goes out even when counts is empty.
        QByteArray text = CsvFields({u"Tag", u"Files"});
        for (const TagCount& count : counts)
            text += CsvFields({shown(count.tag), QString::number(count.files)});
        return sink(text);
    }
    case ExportFormat::Tsv: {
        QString text;
        for (const TagCount& count : counts)
            text += shown(TsvField(count.tag)) + u'\t' + QString::number(count.files) + u'\n';
        return sink(encodeBytes(text));
    }
    case ExportFormat::JsonLines: {
        QByteArray text;
        for (const TagCount& count : counts) {
            // The tag goes raw through JsonString, and the whole line through TerminalEscapedJson
            // for a terminal: tag Make with 3 files gives {"tag":"Make","files":3}.
            const QByteArray line =
                "{\"tag\":" + JsonString(count.tag) + ",\"files\":" + QByteArray::number(count.files) + "}\n";
            text += toTerminal ? TerminalEscapedJson(line) : line;
        }
        return sink(text);
    }
    case ExportFormat::AlignedText:
    case ExportFormat::AlignedColumns:
        break;
    }
    // The aligned formats fall through to here; an empty list prints nothing, not even the header.
    if (counts.empty())
        return true;
    std::vector<std::array<QString, TagCountColumns>> rows;
    rows.reserve(counts.size());
    for (const TagCount& count : counts)
        rows.push_back({shown(count.tag), QString::number(count.files)});
    const TagCountTable table(std::move(rows));
    const std::vector<int> widths = ColumnWidths(table, true);
    const AlignedRowsLayout layout = AlignedLayoutOf(format);
    QString text = AlignedHeaderLine(table, widths, layout.bareLastColumn) + QStringLiteral("\r\n");
    return WriteAlignedRows(table, widths, layout, text,
                            [&sink](const QString& piece) { return sink(encodeBytes(piece)); });
}

} // namespace glim
