// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/Translations.h"
#include "support/ScratchFolder.h"

#ifdef GLIMMERINE_TESTS_WITH_WIDGETS
#include "app/window/GuardedApplication.h"
#else
#include <QGuiApplication>
#endif

#include <QByteArray>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Everything the tests make, settings, exports and temporary files alike, lands under one folder of
// this run, however the binary is started: the user's home is never written.
QByteArray makeScratchHome() {
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    QByteArray root = base + "/glimmerine-tests-XXXXXX";
    if (!::mkdtemp(root.data()))
        return {};
    const auto place = [&](const char* variable, const char* name, mode_t mode) {
        const QByteArray folder = root + '/' + name;
        ::mkdir(folder.constData(), mode);
        qputenv(variable, folder);
    };
    place("HOME", "home", 0755);
    place("XDG_CONFIG_HOME", "config", 0755);
    place("XDG_DATA_HOME", "data", 0755);
    place("XDG_CACHE_HOME", "cache", 0755);
    place("XDG_RUNTIME_DIR", "runtime", 0700);
    place("TEMP", "tmp", 0755);
    qputenv("TMPDIR", root + "/tmp");
    return root;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray scratch = makeScratchHome();
    if (scratch.isEmpty()) {
        std::fputs("cannot make a scratch folder for the tests\n", stderr);
        return 2;
    }
    int status = 0;
    {
#ifdef GLIMMERINE_TESTS_WITH_WIDGETS
        glim::GuardedApplication app(argc, argv);
#else
        // Images are painted and fonts measured below the window too, which needs no more than this.
        QGuiApplication app(argc, argv);
#endif
        QLocale::setDefault(QLocale::c());
        // English, as the programs show it under any locale without a translation: with its plural
        // forms, whatever the locale the tests are started under.
        glim::LoadTranslations(app, GLIMMERINE_BIN_DIR, {});
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    glim::test::removeTree(scratch);
    return status;
}
