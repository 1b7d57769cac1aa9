// SPDX-License-Identifier: GPL-3.0-or-later
#include "DumpStream.h"

#include "TextFiles.h"

#include <QtEndian>
#include <cstring>

namespace glim {

void DumpStream::add(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    if (!m_utf16) {
        const auto first = static_cast<unsigned char>(bytes.front());
        m_utf16 = first == 0xFF || first == 0xFE;
    }
    const qsizetype known = m_bytes.size();
    m_bytes += bytes;
    if (*m_utf16) {
        const qsizetype units = m_bytes.size() / 2;
        QString text(units, Qt::Uninitialized);
        const auto* src = reinterpret_cast<const uchar*>(m_bytes.constData());
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(src + 2 * i));
        m_bytes.remove(0, units * 2);
        addText(text);
        return;
    }
    // An LF byte is never part of a longer UTF-8 sequence, so the text up to it decodes alone as
    // it would within the whole report. Only the new bytes are searched for it.
    const auto* found = static_cast<const char*>(
        ::memrchr(m_bytes.constData() + known, '\n', size_t(m_bytes.size() - known)));
    if (!found)
        return;
    const qsizetype lineEnd = found - m_bytes.constData();
    const QByteArray whole = m_bytes.left(lineEnd + 1);
    m_bytes.remove(0, lineEnd + 1);
    // QString::fromUtf8 takes a byte-order mark at the start of its input away: only the
    // report's own first one goes.
    const bool markInside = m_started && whole.startsWith("\xEF\xBB\xBF");
    addText(markInside ? QChar(0xFEFF) + QString::fromUtf8(whole) : QString::fromUtf8(whole));
}

void DumpStream::addText(const QString& text) {
    if (text.isEmpty())
        return;
    m_started = true;
    const qsizetype known = m_text.size();
    m_text += text;
    const QStringView added = QStringView(m_text).mid(known);
    const qsizetype last = added.lastIndexOf(u'\n');
    if (last < 0)
        return;
    // The last whole line stays, in case it holds the end marker; all before it is cut now.
    const qsizetype before = added.left(last).lastIndexOf(u'\n');
    const qsizetype cut = before >= 0 ? known + before : m_lastLineEnd;
    m_lastLineEnd = known + last;
    if (cut < 0)
        return;
    std::vector<MetadataLine> lines = CutDumpIntoLines(m_text.left(cut + 1));
    m_lines.insert(m_lines.end(), std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
    m_text.remove(0, cut + 1);
    m_lastLineEnd -= cut + 1;
}

std::optional<std::vector<MetadataLine>> DumpStream::finish(QStringView endMarker) {
    if (!m_bytes.isEmpty() && !*m_utf16) {
        const bool markInside = m_started && m_bytes.startsWith("\xEF\xBB\xBF");
        addText(markInside ? QChar(0xFEFF) + QString::fromUtf8(m_bytes) : QString::fromUtf8(m_bytes));
    }
    m_bytes.clear(); // an odd byte of UTF-16 stands for nothing
    QStringView tail(m_text);
    if (tail.endsWith(u'\n'))
        tail.chop(1);
    if (!tail.endsWith(endMarker))
        return std::nullopt;
    tail.chop(endMarker.size());
    std::vector<MetadataLine> lines = CutDumpIntoLines(tail.toString());
    m_lines.insert(m_lines.end(), std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
    m_text.clear();
    return std::move(m_lines);
}

} // namespace glim
