#include "app/core/SettingsStore.h"
#include "app/window/GuardedApplication.h"
#include "app/window/MainWindow.h"
#include "platform/Clock.h"
#include "platform/ProcessStarter.h"
#include "platform/RandomSource.h"
#include "platform/TerminationCleanup.h"
#include "platform/qt/QtDesktopServices.h"
#include "search/MetadataCache.h"
#include "search/ReaderPool.h"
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
    glim::InstallTerminationCleanup({});
    glim::WorkingFolder workingFolder([](const QString& path) { glim::SetCleanupFolder(path); });
    glim::ReaderPool readers({{}, 0, 60000, &workingFolder});
    // A cache that cannot be had costs only speed, and the window says nothing about it.
    std::unique_ptr<glim::MetadataCache> cache =
        glim::MetadataCache::open(glim::MetadataCache::defaultFolder());

    // Closing the window ends the program at once, even in the middle of a search: the child and
    // the working folder go with it, and settings were already written when they changed.
    auto endProgram = [&] {
        processes.endAll();
        readers.endNow();
        workingFolder.remove();
        std::fflush(nullptr);
        std::_Exit(0);
    };

    glim::MainWindow window({{boxes, dialogs, desktop, clipboard, spreadsheet, processes, clock, random},
                             settings,
                             workingFolder,
                             readers,
                             QApplication::applicationDirPath(),
                             endProgram,
                             cache.get()});
    boxes.setParent(&window);
    dialogs.setParent(&window);
    window.startUp();
    window.show();
    // The readers start behind the window's first paint; a search waits for them if it must.
    QMetaObject::invokeMethod(
        &readers, [&readers] { readers.start(); }, Qt::QueuedConnection);
    const int status = app.exec();
    app.setErrorBoxes(nullptr);
    return status;
}
