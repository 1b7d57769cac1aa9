// SPDX-License-Identifier: GPL-3.0-or-later
// A report read piece by piece gives the lines of the whole report, wherever the pieces fall.
#include "search/readers/DumpStream.h"

#include "search/readers/TextFiles.h"
#include "support/QtPrinters.h"
#include "support/Situation.h"

#include <gtest/gtest.h>

using namespace glim;

namespace {

// This marker ends each report. readWhole strips it, and stream.finish is given it.
const QString End = QStringLiteral("{end of report}");

struct StreamCase {
    const char* situation;
    // Bytes are used rather than text so that the pieces can split multi-byte characters, CR LF
    // pairs and the marker itself.
    QByteArray report; // the dump's bytes, end marker included
};

// The lines of the report read whole: decoded, its end marker taken off, then cut.
std::optional<std::vector<MetadataLine>> readWhole(const QByteArray& bytes) {
    // This is the reference result. A report that lacks the marker at its end gives nullopt, and
    // the stream must then give nullopt too.
    QString text = DecodeDumpBytes(bytes);
    QStringView report(text);
    // Only one trailing LF is taken off. With "{end of report}\n\n" the text still ends in LF, so
    // the marker is not found and the result is nullopt.
    if (report.endsWith(u'\n'))
        report.chop(1);
    if (!report.endsWith(End))
        return std::nullopt;
    // For "Make : Canon{end of report}\n", chopping the LF and then the marker leaves "Make :
    // Canon", which cuts to one line.
    report.chop(End.size());
    return CutDumpIntoLines(report.toString());
}

class DumpStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DumpStreamTest, PiecesOfAnySizeGiveTheLinesOfTheWhole) {
    const QByteArray& report = GetParam().report;
    const auto whole = readWhole(report);
    // Every piece size from 1 byte up to the whole report is tried, so each split point is
    // exercised at least once.
    for (qsizetype piece = 1; piece <= report.size(); ++piece) {
        DumpStream stream;
        // The last piece may be shorter. For example, 7 bytes in pieces of 3 are added as 3, 3 and
        // 1.
        for (qsizetype at = 0; at < report.size(); at += piece)
            stream.add(report.mid(at, piece));
        EXPECT_EQ(stream.finish(End), whole) << "pieces of " << piece << " bytes";
    }
}

QByteArray utf16(const QString& text) {
    // These are the raw bytes of QString's UTF-16 code units in the machine's byte order, with no
    // terminator. The "x" appended in the last row leaves an odd byte at the end.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DumpStreamTest, ::testing::Values(
    StreamCase{"plain lines",                 "Make : Canon\nModel : EOS 5D\n{end of report}\n"},
    StreamCase{"CR LF, and a lone CR kept",   "Make : Canon\r\nNote : a\rb\r\n{end of report}\r\n"},
    StreamCase{"a byte order mark first and inside",
               "\xEF\xBB\xBFMake : Canon\n\xEF\xBB\xBFModel : EOS\n{end of report}\n"},
    StreamCase{"broken UTF-8 before a line end", "Note : caf\xC3\nMake : \xE2\x82\n{end of report}\n"},
    StreamCase{"UTF-8 of several bytes",      "Note : \xE2\x82\xAC \xF0\x9F\x93\xB7\n{end of report}\n"},
    StreamCase{"the marker after a value on its line", "Make : Canon{end of report}\n"},
    StreamCase{"no line end after the marker", "Make : Canon\n{end of report}"},
    StreamCase{"a report cut short",          "Make : Canon\nModel : EO"},
    StreamCase{"a blank line after the marker", "Make : Canon\n{end of report}\n\n"},
    StreamCase{"one long line",               "Note : " + QByteArray(300, 'x') + "\n{end of report}\n"},
    StreamCase{"nothing at all",              ""},
    StreamCase{"UTF-16 with its mark, odd byte at the end",
               utf16(QString::fromUtf8("\xEF\xBB\xBFMake : Caf\xC3\xA9\r\nModel : EOS\n{end of report}\n")) + "x"}),
    test::SituationName());
// clang-format on

} // namespace
