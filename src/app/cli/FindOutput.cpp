// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindOutput.h"

#include "common/NativeText.h"
#include "results/AlignedText.h"
#include "results/CsvExport.h"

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

QString TerminalEscaped(QStringView text) {
    auto isControl = [](char16_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); };
    auto isEscapedByte = [](char16_t c) { return c >= 0xdc80 && c <= 0xdcff; };
    qsizetype i = 0;
    while (i < text.size() && !isControl(text[i].unicode()) && !text[i].isSurrogate())
        ++i;
    if (i == text.size())
        return text.toString();
    QString out = text.left(i).toString();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text[i];
            out += text[++i];
        } else if (isControl(c) || isEscapedByte(c)) {
            // The bytes the name holds there: one for a C0 control or a stray byte, two for C1.
            const QByteArray bytes = encodeBytes(QString(QChar(c)));
            for (const char b : bytes)
                out += QStringLiteral("\\x%1").arg(uchar(b), 2, 16, QLatin1Char('0'));
        } else {
            out += text[i];
        }
    }
    return out;
}

FindOutput::FindOutput(OutputFormat format, bool toTerminal, Sink sink)
    : m_format(format), m_toTerminal(toTerminal), m_sink(std::move(sink)) {}

bool FindOutput::begin() {
    return m_format != OutputFormat::Csv || m_sink(CsvHeader());
}

bool FindOutput::add(const QString& path, const QString& tag, const QString& value) {
    switch (m_format) {
    case OutputFormat::Csv:
        return m_sink(CsvRecord(shown(path), shown(tag), shown(value)));
    case OutputFormat::Tsv:
        return m_sink(encodeBytes(shown(TsvField(path)) + u'\t' + shown(TsvField(tag)) + u'\t' +
                                  shown(TsvField(value)) + u'\n'));
    case OutputFormat::JsonLines:
        // JSON escapes control characters itself, and keeps stray bytes as \udcXX.
        return m_sink(JsonLine(path, tag, value));
    case OutputFormat::Aligned:
        m_held.data().push_back({shown(path), shown(tag), shown(value), true});
        return true;
    }
    return true;
}

bool FindOutput::finish() {
    if (m_format != OutputFormat::Aligned || m_held.rows() == 0)
        return true;
    const std::vector<int> widths = ColumnWidths(m_held, true);
    AlignedRowsLayout layout;
    layout.allRows = true;
    layout.bareLastColumn = true;
    QString text = AlignedHeaderLine(m_held, widths, true) + QStringLiteral("\r\n");
    return WriteAlignedRows(m_held, widths, layout, text,
                            [this](const QString& piece) { return m_sink(encodeBytes(piece)); });
}

} // namespace glim
