// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/StartArguments.h"
#include "app/window/SearchController.h"
#include "results/ResultsModel.h"
#include "support/LanguageWindowFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTreeView>

using namespace glim;
using glim::test::LanguageWindowFixture;

namespace {

struct LanguageCase {
    const char* locale;
    const char* language;
    /// English captions of more than one word that read the same in this language.
    std::vector<const char*> sameAsEnglish;
};

class TranslatedWindow : public LanguageWindowFixture, public ::testing::WithParamInterface<LanguageCase> {};

// The window keeps its size in every language: a caption that does not fit is shortened, not the
// control widened. And every caption of the window is translated, unless listed here as reading
// the same.
TEST_P(TranslatedWindow, EveryCaptionIsTranslatedAndFitsItsControl) {
    ASSERT_EQ(useLanguage(GetParam().locale), GetParam().language);
    start();
    for (const ControlRow& row : ControlTable()) {
        SCOPED_TRACE(row.objectName);
        QWidget* w = window->control<QWidget>(row.id);
        const QString shown = test::CaptionShown(w);
        const int wanted = std::max(w->sizeHint().width(), w->minimumSizeHint().width());
        EXPECT_LE(wanted, w->width()) << "\"" << shown.toStdString() << "\" wants " << wanted << " pixels";
        const QString english = QString::fromUtf8(row.caption);
        const auto& same = GetParam().sameAsEnglish;
        const bool allowed =
            std::any_of(same.begin(), same.end(), [&](const char* c) { return english == c; });
        if (english.contains(u' ') && !allowed) {
            EXPECT_NE(shown, english) << "not translated";
        }
    }
    // The results list's headers are the window's; the exported files keep theirs in English.
    const QAbstractItemModel* results = control<QTreeView>(Control::ResultsList)->model();
    for (int column = 0; column < ResultColumnCount; ++column) {
        const QString shown = results->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(window->results().header(column), ExportHeaders[column]);
        if (ExportHeaders[column].contains(u' ')) {
            EXPECT_NE(shown, ExportHeaders[column]) << "column header not translated";
        }
    }
}

// Qt's own texts (the standard buttons, the file dialog) follow the program's language where
// Debian's translations of Qt are installed.
TEST_P(TranslatedWindow, QtsOwnTextsFollow) {
    const QString qtFile = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") +
                           QString::fromLatin1(GetParam().language) + QStringLiteral(".qm");
    if (!QFileInfo::exists(qtFile))
        GTEST_SKIP() << "Qt's translations are not installed (qt6-translations-l10n): no "
                     << qtFile.toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    ASSERT_EQ(useLanguage(GetParam().locale), GetParam().language);
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindow,
                         ::testing::Values(LanguageCase{"de_DE.UTF-8", "de", {}},
                                           LanguageCase{"fr_FR.UTF-8", "fr", {}}),
                         [](const auto& row) { return std::string(row.param.language); });

// Without a translation for the locale the program reads as it always did, counts included: the
// English plural forms are there whatever the locale, and "(s)" stays where it always stood.
class EnglishWindow : public LanguageWindowFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnglishWindow, ReadsAsItAlwaysDid) {
    EXPECT_EQ(useLanguage(GetParam()), "");
    start();
    EXPECT_EQ(control<QPushButton>(Control::AddImageFiles)->text(), "Add Image File(s)");
    EXPECT_EQ(control<QTreeView>(Control::ResultsList)->model()->headerData(1, Qt::Horizontal).toString(),
              "Metadata Tag");
    SearchRun::Summary summary;
    summary.files = 1;
    summary.filesSearched = 1;
    summary.linesFound = 1;
    summary.filesWithLines = 1;
    EXPECT_EQ(DoneText({"/p/a.jpg", "/p/b.jpg"}, summary),
              "Done.\n\n1 line found in 1 of 1 file.\n\n2 file(s) could not be read:\n/p/a.jpg\n/p/b.jpg");
    summary.files = 3;
    summary.linesFound = 2;
    EXPECT_EQ(DoneText({"/p/a.jpg"}, summary),
              "Done.\n\n2 lines found in 1 of 3 files.\n\n1 file(s) could not be read:\n/p/a.jpg");
    EXPECT_EQ(ProgressToolTip(1, 3, 0), "File 1 of 3; 0 lines found so far");
    EXPECT_TRUE(NotFoundText(QStringList(11, "/x")).endsWith("\n/x\nand 1 more."));
}

INSTANTIATE_TEST_SUITE_P(Locales, EnglishWindow,
                         ::testing::Values("C", "C.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8"),
                         [](const auto& row) {
                             std::string name = row.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return c == '.' || c == '-'; }, '_');
                             return name;
                         });

} // namespace
