// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/Translations.h"

#include "support/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// The environment as the user's session sets it, and the language the program then shows out of
// German and French ("" is English).
struct ChoiceCase {
    // Becomes the test's name through the instantiation's naming lambda.
    const char* situation;
    LanguageEnvironment environment; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    // The language code expected, with an empty string standing for English.
    const char* expected;
};

// Parameterised over the ChoiceCase rows of the Cases instantiation below.
class LanguageChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Each row offers only "de" and "fr" as shipped. Whatever the environment asks for first that is
// neither of them, as with "es" or "ja_JP", ends in English.
TEST_P(LanguageChoiceTest, ChoosesAsGettextDoes) {
    EXPECT_EQ(ChosenLanguage(GetParam().environment, {"de", "fr"}), QString::fromUtf8(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LanguageChoiceTest, ::testing::Values(
    ChoiceCase{"NothingSetIsEnglish",           {"",         "",            "",            ""},            ""},
    ChoiceCase{"LangAlone",                     {"",         "",            "",            "de_DE.UTF-8"}, "de"},
    ChoiceCase{"RegionOfAShippedLanguage",      {"",         "",            "",            "fr_CA.UTF-8"}, "fr"},
    ChoiceCase{"ModifierLeftOut",               {"",         "",            "",            "de_AT@euro"},  "de"},
    ChoiceCase{"MessagesBeforeLang",            {"",         "",            "fr_FR.UTF-8", "de_DE.UTF-8"}, "fr"},
    ChoiceCase{"AllBeforeMessages",             {"",         "de_DE.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8"}, "de"},
    ChoiceCase{"AllCMeansEnglish",              {"",         "C",           "",            "de_DE.UTF-8"}, ""},
    ChoiceCase{"LanguageBeforeTheLocale",       {"fr:de",    "",            "",            "de_DE.UTF-8"}, "fr"},
    ChoiceCase{"LanguageListPassesOverMissing", {"es:it:de", "",            "",            "fr_FR.UTF-8"}, "de"},
    ChoiceCase{"LanguageListReplacesTheLocale", {"es",       "",            "",            "de_DE.UTF-8"}, ""},
    ChoiceCase{"EnglishAskedForFirst",          {"en_GB:de", "",            "",            "de_DE.UTF-8"}, ""},
    ChoiceCase{"LanguageIgnoredUnderC",         {"de",       "",            "",            "C"},           ""},
    ChoiceCase{"LanguageIgnoredUnderCUtf8",     {"de",       "C.UTF-8",     "",            ""},            ""},
    ChoiceCase{"LanguageIgnoredUnderPosix",     {"fr",       "",            "POSIX",       "de_DE.UTF-8"}, ""},
    ChoiceCase{"LanguageIgnoredWithNoLocale",   {"de",       "",            "",            ""},            ""},
    ChoiceCase{"EmptyEntriesPassedOver",        {":fr",      "",            "",            "de_DE.UTF-8"}, "fr"},
    ChoiceCase{"NotShippedIsEnglish",           {"",         "",            "",            "ja_JP.UTF-8"}, ""}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

// What the program finds in its translations folder decides what can be chosen: a language
// whose file is gone falls back to English without a word.
TEST(ShippedLanguages, ReadFromTheFilesThere) {
    // A throwaway data folder, removed with the object, stands in for the program's data path.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // TranslationsFolderOf gives the folder under the data path. It is made here because the
    // temporary folder starts empty.
    const QString folder = TranslationsFolderOf(data.path());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The files are empty, since only their names are read. The expectation shows the _en file and
    // the qtbase_ file are not counted as shipped languages: only "fr" and "pt_BR" are.
    for (const char* name : {"glimmerine_en.qm", "glimmerine_fr.qm", "glimmerine_pt_BR.qm", "qtbase_de.qm"})
        test::writeFile(folder + u'/' + QString::fromUtf8(name), "");
    EXPECT_EQ(ShippedLanguages(folder), QStringList({"fr", "pt_BR"}));
    // A region code is matched whole: a pt_BR locale picks "pt_BR" when that exact file is there.
    EXPECT_EQ(ChosenLanguage({"", "", "", "pt_BR.UTF-8"}, ShippedLanguages(folder)), "pt_BR");
    // No file for German is in this folder, so a German locale falls back to English.
    EXPECT_EQ(ChosenLanguage({"", "", "", "de_DE.UTF-8"}, ShippedLanguages(folder)), "");
    // A folder that does not exist gives an empty list rather than a failure.
    EXPECT_TRUE(ShippedLanguages(data.filePath("none")).isEmpty());
}

} // namespace
