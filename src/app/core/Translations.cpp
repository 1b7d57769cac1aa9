// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace glim {

namespace {

// English is the source language: it is never reported as shipped and never returned as chosen,
// and its file is loaded only for its plural forms.
const QString English = QStringLiteral("en");

QString QmFileName(const QString& language) {
    return QStringLiteral("glimmerine_%1.qm").arg(language);
}

/// "de_DE.UTF-8@euro" -> "de_DE": the codeset and the modifier choose no other texts.
QString WithoutCodesetAndModifier(const QByteArray& name) {
    // Environment bytes are read as Latin-1, which maps every byte to one character, so no name
    // fails to decode.
    QString text = QString::fromLatin1(name);
    const qsizetype at = text.indexOf(u'@');
    if (at >= 0)
        text.truncate(at);
    const qsizetype dot = text.indexOf(u'.');
    if (dot >= 0)
        text.truncate(dot);
    return text;
}

bool IsCLocale(const QByteArray& locale) {
    const QString name = WithoutCodesetAndModifier(locale);
    // No variable set gives an empty locale, which counts as C: English, whatever LANGUAGE lists.
    return name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX");
}

bool Install(QCoreApplication& app, const QString& file) {
    // The translator is parented to the application so it lives as long as the application does; a
    // file that fails to load leaves nothing installed.
    auto* translator = new QTranslator(&app);
    if (translator->load(file)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

} // namespace

LanguageEnvironment LanguageEnvironment::fromProcess() {
    return {qgetenv("LANGUAGE"), qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
}

QString ChosenLanguage(const LanguageEnvironment& environment, const QStringList& shipped) {
    const QByteArray& locale = !environment.lcAll.isEmpty()        ? environment.lcAll
                               : !environment.lcMessages.isEmpty() ? environment.lcMessages
                                                                   : environment.lang;
    if (IsCLocale(locale))
        return {};
    // As gettext does: a LANGUAGE list replaces the locale's language, it does not add to it.
    const QList<QByteArray> wanted =
        environment.language.isEmpty() ? QList<QByteArray>{locale} : environment.language.split(':');
    for (const QByteArray& entry : wanted) {
        const QString name = WithoutCodesetAndModifier(entry);
        // An empty entry, as between the colons of "fr::de", is passed over.
        if (name.isEmpty())
            continue;
        // The part before the first '_': "de_AT" gives "de". For a bare "de" the name and the
        // language are the same, so it is simply tried twice.
        const QString language = name.section(u'_', 0, 0);
        for (const QString& candidate : {name, language}) {
            // English stops the search even when a later entry is shipped: "en:de" gives English.
            if (candidate == English)
                return {};
            if (shipped.contains(candidate))
                return candidate;
        }
    }
    return {};
}

QStringList ShippedLanguages(const QString& translationsFolder) {
    QStringList languages;
    const QStringList files =
        QDir(translationsFolder).entryList({QStringLiteral("glimmerine_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // The prefix "glimmerine_" is 11 characters and ".qm" is 3, so "glimmerine_de.qm" (16
        // characters) gives mid(11, 2), which is "de".
        const QString language = file.mid(11, file.size() - 11 - 3);
        if (language != English)
            languages << language;
    }
    return languages;
}

QString TranslationsFolderOf(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/translations");
}

QString LoadTranslations(QCoreApplication& app, const QString& dataFolder,
                         const LanguageEnvironment& environment) {
    const QString folder = TranslationsFolderOf(dataFolder);
    // The source texts counted with %n read "line(s)": English needs its plural forms too.
    Install(app, folder + u'/' + QmFileName(English));
    const QString language = ChosenLanguage(environment, ShippedLanguages(folder));
    // For English only the plural-forms translator is installed, and Qt's own texts are left as
    // they are.
    if (language.isEmpty())
        return language;
    // Installed last, searched first.
    Install(app, folder + u'/' + QmFileName(language));
    // Qt's file is looked up by the same name, so "de_AT" looks for qtbase_de_AT.qm. When it is
    // missing, Install returns false and only the program's own texts are translated.
    Install(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") + language +
                     QStringLiteral(".qm"));
    return language;
}

} // namespace glim
