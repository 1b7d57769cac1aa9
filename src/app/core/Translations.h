// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace glim {

/// The variables that choose the language of messages, as the environment gives them (an unset
/// variable is empty).
struct LanguageEnvironment {
    QByteArray language;   ///< LANGUAGE: "fr:de", tried in order
    QByteArray lcAll;      ///< LC_ALL
    QByteArray lcMessages; ///< LC_MESSAGES
    QByteArray lang;       ///< LANG

    static LanguageEnvironment fromProcess();
};

/// The language to show, read as gettext reads it: the locale of messages is LC_ALL, else
/// LC_MESSAGES, else LANG; a LANGUAGE list, when set, is tried instead, unless that locale is C or
/// POSIX (with or without a codeset), which means English whatever LANGUAGE says. Each name is tried whole
/// ("de_AT"), then by its language alone ("de"); the first that `shipped` holds wins. English is
/// the program's own language and always there: the result is then empty, as it is when nothing
/// asked for is shipped.
QString ChosenLanguage(const LanguageEnvironment& environment, const QStringList& shipped);

/// The languages with a glimmerine_LANG.qm in `translationsFolder` ("de", "fr"; not "en").
QStringList ShippedLanguages(const QString& translationsFolder);

/// The folder of the program's translations under its data folder.
QString TranslationsFolderOf(const QString& dataFolder);

/// Installs the translators `app` needs: the English plural forms always, then the chosen
/// language's texts and Qt's own (the standard buttons, the file dialog) where they are there.
/// A language without a file shows English, silently. Returns the language chosen ("" for
/// English).
QString LoadTranslations(QCoreApplication& app, const QString& dataFolder,
                         const LanguageEnvironment& environment = LanguageEnvironment::fromProcess());

} // namespace glim
