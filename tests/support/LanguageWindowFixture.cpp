// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageWindowFixture.h"

#include "app/core/Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace glim::test {

namespace {

QList<QTranslator*> Translators() {
    return QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
}

} // namespace

// The translators present before loading are recorded so that TearDown deletes only the ones this
// load adds. `lang` goes in as the fourth field, and the others are empty.
QString LanguageWindowFixture::useLanguage(const QByteArray& lang) {
    m_before = Translators();
    return LoadTranslations(*QCoreApplication::instance(), GLIMMERINE_BIN_DIR, {{}, {}, {}, lang});
}

void LanguageWindowFixture::TearDown() {
    WindowFixture::TearDown();
    // A translator deleted is taken out of the application's list.
    for (QTranslator* translator : Translators()) {
        // Anything not in m_before was installed during this test.
        if (!m_before.contains(translator))
            delete translator;
    }
}

} // namespace glim::test
