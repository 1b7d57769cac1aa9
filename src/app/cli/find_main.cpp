// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/FindCommand.h"
#include "app/core/DataFolder.h"
#include "app/core/Translations.h"
#include "common/NativeText.h"

#include <QCoreApplication>
#include <csignal>

int main(int argc, char** argv) {
    // A reader that goes away (`| head`) shows up as a failed write, so that the search can end
    // quietly and clean up after itself instead of being killed in the middle.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    glim::LoadTranslations(app, glim::DataFolderFor(QCoreApplication::applicationDirPath()));
    // Arguments are bytes: keep names that are not UTF-8 as they are.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << glim::decodeBytes(QByteArray(argv[i]));
    return glim::RunFindCommand(arguments, stdout, stderr);
}
