// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WindowFixture.h"

#include <QList>

class QTranslator;

namespace glim::test {

/// The main window in another language: useLanguage("de_DE.UTF-8") before start() loads the
/// program's translations from the build tree as a start under that LANG would; they are taken
/// away again after the test, so that the next one reads English.
class LanguageWindowFixture : public WindowFixture {
protected:
    void TearDown() override;

    /// The language loaded ("de"), or "" when English is all there is for `lang`.
    QString useLanguage(const QByteArray& lang);

private:
    // The translators there were before: English's plural forms stay for the tests that follow.
    QList<QTranslator*> m_before;
};

} // namespace glim::test
