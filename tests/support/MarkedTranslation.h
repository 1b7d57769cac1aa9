// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

namespace glim::test {

/// A translation, installed while it lives, that hands back every text it is asked for between
/// « and »: what a user reads comes out marked where it went through the translation, and bare
/// where it did not. Counted texts keep their %n, which the translation fills in as for any
/// language.
class MarkedTranslation final : public QTranslator {
public:
    MarkedTranslation() { QCoreApplication::installTranslator(this); }
    ~MarkedTranslation() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char*, const char* source, const char*, int) const override {
        return u'«' + QString::fromUtf8(source) + u'»';
    }
    bool isEmpty() const override { return false; }

    /// The text with every translated part taken out.
    static QString untranslatedPartsOf(QString text) {
        // Translated texts may hold translated texts as their arguments.
        static const QRegularExpression innermost(QStringLiteral("«[^«»]*»"));
        while (text.contains(innermost))
            text.remove(innermost);
        return text;
    }

    /// The text as it reads without a translation.
    static QString unmarked(QString text) { return text.remove(u'«').remove(u'»'); }
};

} // namespace glim::test
