// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtDesktopServices.h"

#include "common/NativeText.h"
#include "support/Fixtures.h"
#include "support/ScratchFolder.h"
#include "support/Situation.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace glim;

namespace {

/// Takes the desktop's file: requests instead of xdg-open, for as long as it lives.
class FileUrlRecorder : public QObject {
    Q_OBJECT
public:
    FileUrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "record"); }
    ~FileUrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public Q_SLOTS:
    void record(const QUrl& url) { urls << url; }
};

struct UrlCase {
    const char* situation;
    QByteArray path;
    QByteArray expected;
};

void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.situation;
}

class OpenPathUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenPathUrl, CarriesTheNamesOwnBytes) {
    FileUrlRecorder recorder;
    QtDesktopOpener().openPath(decodeBytes(GetParam().path));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0].toEncoded(), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OpenPathUrl, ::testing::Values(
    UrlCase{"a Latin-1 byte that is not UTF-8", "/photos/caf\xe9.jpg",           "file:///photos/caf%E9.jpg"},
    UrlCase{"UTF-8 text",                       "/photos/caf\xc3\xa9.jpg",       "file:///photos/caf%C3%A9.jpg"},
    UrlCase{"characters special in a URL",      "/p/50% #1?.jpg",                "file:///p/50%25%20%231%3F.jpg"},
    UrlCase{"a folder with its closing slash",  "/opt/glim/Samples/",            "file:///opt/glim/Samples/"}),
    test::SituationName());
// clang-format on

TEST(QtClipboardFiles, TheTextShowsTheNameAndTheAddressesCarryItsBytes) {
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.setFiles("/photos/dir\\xe9/caf\\xe9.jpg",
                                   {decodeBytes("/photos/dir\xE9/caf\xE9.jpg"), "/photos/a b.jpg"}));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "/photos/dir\\xe9/caf\\xe9.jpg");
    EXPECT_EQ(data->data("text/uri-list"),
              "file:///photos/dir%E9/caf%E9.jpg\r\nfile:///photos/a%20b.jpg\r\n");
    // What GNOME Files, Thunar, Nemo and Caja paste from.
    EXPECT_TRUE(data->formats().contains("x-special/gnome-copied-files"))
        << data->formats().join(' ').toStdString();
    EXPECT_EQ(data->data("x-special/gnome-copied-files"),
              "copy\nfile:///photos/dir%E9/caf%E9.jpg\nfile:///photos/a%20b.jpg");
    clipboard.clear();
}

/// A PATH of its own for one test, holding small scripts that stand in for desktop programs.
class StandInPath : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bin.isValid());
        savedPath = qgetenv("PATH");
        // Only the stand-ins: no real desktop program can be found, nor started by mistake.
        qputenv("PATH", bin.nativePath());
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    void script(const QString& name, const QByteArray& body) {
        const QString path = bin.filePath(name);
        test::writeFile(path, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Waits for the started program to leave its trace; the deadline only ends a broken run.
    QByteArray traceOf(const QString& path) {
        (void)QTest::qWaitFor([&] { return QFile::exists(path + ".done"); }, 30000);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not started>");
    }

    // The check's answer, once the event loop has brought it; none when it never came.
    static std::optional<bool> checked(QtSpreadsheet& spreadsheet) {
        std::optional<bool> answer;
        spreadsheet.checkInstalled([&](bool installed) { answer = installed; });
        (void)QTest::qWaitFor([&] { return answer.has_value(); }, 30000);
        return answer;
    }
    // How many times the stand-in xdg-mime ran.
    int queries() {
        QFile f(bin.filePath("queries"));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('q')) : 0;
    }
    void countingXdgMime(const QByteArray& then) {
        script("xdg-mime", "printf q >> '" + QFile::encodeName(bin.filePath("queries")) + "'; " + then);
    }

    test::ScratchFolder bin;
    QByteArray savedPath;
};

TEST_F(StandInPath, WithoutAnAssociationTheSpreadsheetOnPathOpensTheWorkbook) {
    const QString trace = bin.filePath("trace");
    script("localc", "printf '%s' \"$1\" > '" + QFile::encodeName(trace) + "'; : > '" +
                         QFile::encodeName(trace) + ".done'");
    QtSpreadsheet spreadsheet;
    EXPECT_EQ(checked(spreadsheet), true);
    spreadsheet.openWorkbook("/data/Glimmerine results.xlsx");
    EXPECT_EQ(traceOf(trace), "/data/Glimmerine results.xlsx");
}

TEST_F(StandInPath, TheAssociationComesFirst) {
    script("xdg-mime", "echo libreoffice-calc.desktop");
    script("localc", ": > '" + QFile::encodeName(bin.filePath("localc-ran")) + "'");
    FileUrlRecorder recorder;
    QtSpreadsheet spreadsheet;
    EXPECT_EQ(checked(spreadsheet), true);
    spreadsheet.openWorkbook(decodeBytes("/data/r\xe9sultats.xlsx"));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0].toEncoded(), "file:///data/r%E9sultats.xlsx");
    EXPECT_FALSE(QFile::exists(bin.filePath("localc-ran")));
}

TEST_F(StandInPath, NoSpreadsheetAtAllIsNotInstalledAndOpeningSaysSo) {
    QtSpreadsheet spreadsheet;
    EXPECT_EQ(checked(spreadsheet), false);
    EXPECT_THROW(spreadsheet.openWorkbook("/data/r.xlsx"), std::exception);
}

TEST_F(StandInPath, TheAssociationIsAskedOnceASessionAndChecksMeanwhileShareIt) {
    countingXdgMime("/bin/sleep 0.2; echo libreoffice-calc.desktop");
    FileUrlRecorder recorder;
    QtSpreadsheet spreadsheet;
    std::vector<bool> answers;
    spreadsheet.checkInstalled([&](bool installed) { answers.push_back(installed); });
    spreadsheet.checkInstalled([&](bool installed) { answers.push_back(installed); });
    EXPECT_TRUE(answers.empty()); // the desktop's answer comes from the event loop
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 30000));
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    // Known now: answered at once, and opening goes by it without asking again.
    spreadsheet.checkInstalled([&](bool installed) { answers.push_back(installed); });
    EXPECT_EQ(answers.size(), 3u);
    spreadsheet.openWorkbook("/data/r.xlsx");
    EXPECT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(queries(), 1);
}

struct QueryCase {
    const char* situation;
    QByteArray xdgMime; // what the stand-in does after it is counted
};

void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.situation;
}

class FailedQuery : public StandInPath, public ::testing::WithParamInterface<QueryCase> {};

// Whatever goes wrong with the query, the spreadsheet on PATH still counts and is the one opened.
TEST_P(FailedQuery, CountsAsNoAssociation) {
    countingXdgMime(GetParam().xdgMime);
    const QString trace = bin.filePath("trace");
    script("localc", "printf '%s' \"$1\" > '" + QFile::encodeName(trace) + "'; : > '" +
                         QFile::encodeName(trace) + ".done'");
    FileUrlRecorder recorder;
    // Long enough for the stand-in to be counted under a loaded machine, short enough for the test.
    QtSpreadsheet spreadsheet(3000);
    EXPECT_EQ(checked(spreadsheet), true);
    spreadsheet.openWorkbook("/data/r.xlsx");
    EXPECT_EQ(traceOf(trace), "/data/r.xlsx");
    EXPECT_TRUE(recorder.urls.isEmpty());
    EXPECT_EQ(queries(), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FailedQuery, ::testing::Values(
    QueryCase{"no default application",          "exit 0"},
    QueryCase{"a failing query",                 "echo libreoffice-calc.desktop; exit 4"},
    QueryCase{"a query killed",                  "kill -9 $$"},
    QueryCase{"a query that outlasts its limit", "exec /bin/sleep 60"}),
    test::SituationName());
// clang-format on

} // namespace

#include "QtDesktopServicesTest.moc"
