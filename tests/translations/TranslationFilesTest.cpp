// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the program has a finished translation in every language shipped, and every
// count its English plural forms: lupdate is run over the sources into a copy of each .ts file
// (the committed one may lag behind the sources), and the copy must then hold no entry that is
// unfinished, empty or left over from a text that is gone.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

struct Entry {
    QString context;
    QString source;
    QString problem;
};

// The entries of a .ts file that a user of its language would not see translated: unfinished,
// vanished or obsolete ones, and finished ones with an empty text or an empty plural form.
std::vector<Entry> UntranslatedEntries(const QString& tsFile, QString* error) {
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    std::vector<Entry> found;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    QString type;
    QString text;
    bool numerus = false;
    bool emptyForm = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"name") {
                context = xml.readElementText();
            } else if (name == u"message") {
                entry = {context, {}, {}};
            } else if (name == u"source") {
                entry.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == u"translation") {
                type = xml.attributes().value(QLatin1String("type")).toString();
                text.clear();
                numerus = false;
                emptyForm = false;
            } else if (name == u"numerusform") {
                numerus = true;
                emptyForm =
                    xml.readElementText(QXmlStreamReader::IncludeChildElements).isEmpty() || emptyForm;
            } else if (name != u"TS" && name != u"context") {
                // Comments, and a control character (<byte value="xd"/>) in a translation's text.
                text += u' ';
                xml.skipCurrentElement();
            }
        } else if (xml.isCharacters()) {
            text += xml.text(); // only a translation's own text is read here
        } else if (xml.isEndElement() && xml.name() == u"translation") {
            if (!type.isEmpty())
                entry.problem = type; // unfinished, vanished or obsolete
            else if (numerus ? emptyForm : text.trimmed().isEmpty())
                entry.problem = QStringLiteral("empty");
            if (!entry.problem.isEmpty())
                found.push_back(entry);
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return found;
}

class TranslationFiles : public ::testing::TestWithParam<QString> {};

TEST_P(TranslationFiles, EveryTextOfTheSourcesIsTranslated) {
    const QString language = GetParam();
    const QString shipped =
        QStringLiteral(GLIMMERINE_SOURCE_DIR "/translations/glimmerine_%1.ts").arg(language);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString copy = scratch.filePath(QFileInfo(shipped).fileName());
    ASSERT_TRUE(QFile::copy(shipped, copy)) << "no " << shipped.toStdString();

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-silent")};
    // English is the sources' own language: its file holds only the plural forms of the counts.
    if (language == u"en")
        arguments << QStringLiteral("-pluralonly");
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM),
                  arguments << QStringLiteral(GLIMMERINE_SOURCE_DIR "/src") << QStringLiteral("-ts") << copy);
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

    QString error;
    std::vector<Entry> problems = UntranslatedEntries(copy, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    std::string list;
    for (const Entry& entry : problems)
        list += "\n  " + entry.problem.toStdString() + " in " + entry.context.toStdString() + ": \"" +
                entry.source.toStdString() + "\"";
    EXPECT_TRUE(problems.empty()) << problems.size() << " entries of glimmerine_" << language.toStdString()
                                  << ".ts are not translated (refresh the file with the update_translations "
                                     "target, then finish them in Qt Linguist):"
                                  << list;
}

INSTANTIATE_TEST_SUITE_P(Shipped, TranslationFiles,
                         ::testing::ValuesIn(QStringLiteral(GLIMMERINE_LANGUAGES ",en").split(u',')),
                         [](const auto& row) { return row.param.toStdString(); });

} // namespace
