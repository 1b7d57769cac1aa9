// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindOutput.h"

#include "common/NativeText.h"
#include "results/export/AlignedText.h"
#include "results/export/CsvExport.h"

namespace glim {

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

bool IsEscapedByte(char16_t c) {
    return c >= 0xdc80 && c <= 0xdcff;
}

QString CodePointEscape(char16_t c) {
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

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
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text[i];
            out += text[++i];
        } else if (IsShownByCodePoint(c)) {
            out += CodePointEscape(c);
        } else if (IsControl(c) || IsEscapedByte(c)) {
            // The byte the name holds there.
            const auto byte = uchar(encodeBytes(QString(QChar(c))).front());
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

bool FindOutput::begin() {
    return m_format != ExportFormat::Csv || m_sink(CsvHeader());
}

bool FindOutput::add(const QString& path, const QString& tag, const QString& value) {
    switch (m_format) {
    case ExportFormat::Csv:
        return m_sink(CsvRecord(shown(path), shown(tag), shown(value)));
    case ExportFormat::Tsv:
        return m_sink(encodeBytes(shown(TsvField(path)) + u'\t' + shown(TsvField(tag)) + u'\t' +
                                  shown(TsvField(value)) + u'\n'));
    case ExportFormat::JsonLines:
        // JSON escapes C0 controls itself, and keeps stray bytes as \udcXX.
        return m_sink(m_toTerminal ? TerminalEscapedJson(JsonLine(path, tag, value))
                                   : JsonLine(path, tag, value));
    case ExportFormat::AlignedText:
    case ExportFormat::AlignedColumns:
        m_held.data().push_back({shown(path), shown(tag), shown(value), true});
        return true;
    }
    return true;
}

bool FindOutput::finish() {
    const bool aligned = m_format == ExportFormat::AlignedText || m_format == ExportFormat::AlignedColumns;
    if (!aligned || m_held.rows() == 0)
        return true;
    const std::vector<int> widths = ColumnWidths(m_held, true);
    const AlignedRowsLayout layout = AlignedLayoutOf(m_format);
    QString text = AlignedHeaderLine(m_held, widths, layout.bareLastColumn) + QStringLiteral("\r\n");
    return WriteAlignedRows(m_held, widths, layout, text,
                            [this](const QString& piece) { return m_sink(encodeBytes(piece)); });
}

} // namespace glim
