#include "app/core/SettingsStore.h"
#include "app/window/Form1.h"
#include "app/window/GuardedApplication.h"
#include "platform/Clock.h"
#include "platform/ProcessStarter.h"
#include "platform/RandomSource.h"
#include "platform/TerminationCleanup.h"
#include "platform/qt/QtDesktopServices.h"
#include "search/WorkingFolder.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    glim::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glimmerine"));
    QApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(QStringLiteral(GLIMMERINE_VERSION));

    glim::QtMessageBoxes boxes;
    app.setErrorBoxes(&boxes);
    glim::QtFileDialogs dialogs;
    glim::QtDesktopOpener desktop;
    glim::QtClipboard clipboard;
    glim::QtSpreadsheet spreadsheet;
    glim::QtProcessStarter processes;
    glim::SystemClock clock;
    glim::SystemRandom random;
    glim::SettingsStore settings;
    glim::WorkingFolder workingFolder;
    glim::InstallTerminationCleanup(workingFolder.path());

    // Closing the window ends the program at once, even in the middle of a search: the child and
    // the working folder go with it, and settings were already written when they changed.
    auto endProgram = [&] {
        processes.endAll();
        workingFolder.remove();
        std::fflush(nullptr);
        std::_Exit(0);
    };

    glim::Form1 window({{boxes, dialogs, desktop, clipboard, spreadsheet, processes, clock, random},
                        settings,
                        workingFolder,
                        QApplication::applicationDirPath(),
                        endProgram});
    boxes.setParent(&window);
    dialogs.setParent(&window);
    window.Form_Load();
    window.show();
    const int status = app.exec();
    app.setErrorBoxes(nullptr);
    return status;
}
