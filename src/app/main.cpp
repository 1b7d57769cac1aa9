// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/DataFolder.h"
#include "app/core/SettingsStore.h"
#include "app/core/StartArguments.h"
#include "app/core/Translations.h"
#include "app/window/GuardedApplication.h"
#include "app/window/InputListActions.h"
#include "app/window/MainWindow.h"
#include "common/NativeText.h"
#include "platform/ProcessStarter.h"
#include "platform/RandomSource.h"
#include "platform/TerminationCleanup.h"
#include "platform/qt/QtDesktopServices.h"
#include "search/cache/MetadataCache.h"
#include "search/readers/ReaderPool.h"
#include "search/readers/WorkingFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

std::vector<QByteArray> ArgumentBytes(int argc, char** argv) {
    std::vector<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

// By its bytes: QDir::currentPath() would lose those of a name that is not UTF-8.
QString CurrentFolder() {
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::current_path(failed);
    return failed ? QString() : glim::decodeBytes(QByteArray::fromStdString(folder.native()));
}

int Refuse(const glim::StartRequest& request) {
    std::fprintf(stderr, "glimmerine: %s\n", request.problem.toLocal8Bit().constData());
    return 2;
}

/// Help, the version and a refusal come before the application object exists: it needs a display,
/// and without one Qt would end the program with its own message. The exit status when the
/// arguments were answered so.
std::optional<int> AnswerWithoutWindow(int argc, char** argv) {
    const glim::StartRequest early = glim::ParseStartArguments(ArgumentBytes(argc, argv), QString());
    if (early.action == glim::StartRequest::Action::Start)
        return std::nullopt;
    // Enough of an application to find the translations by, and needing no display.
    QCoreApplication textsOnly(argc, argv);
    glim::LoadTranslations(textsOnly, glim::DataFolderFor(QCoreApplication::applicationDirPath()));
    const glim::StartRequest answered = glim::ParseStartArguments(ArgumentBytes(argc, argv), QString());
    switch (answered.action) {
    case glim::StartRequest::Action::Help:
        std::fputs(glim::StartUsageText().toLocal8Bit().constData(), stdout);
        return 0;
    case glim::StartRequest::Action::Version:
        std::fputs("Glimmerine " GLIMMERINE_VERSION "\n", stdout);
        return 0;
    case glim::StartRequest::Action::Refuse:
        return Refuse(answered);
    default:
        return std::nullopt;
    }
}

/// A name that is nowhere is most likely mistyped: it is left out of the list and said at once to
/// whoever started the program, and in the window once it is up.
QStringList ReportNotFound(const QStringList& paths) {
    const QStringList notFound = glim::PathsNotFound(paths);
    for (const QString& path : notFound)
        std::fprintf(stderr, "glimmerine: %s\n",
                     QCoreApplication::translate("glim::Main", "not found: %1")
                         .arg(glim::displayEscaped(path))
                         .toLocal8Bit()
                         .constData());
    return notFound;
}

void NameApplication() {
    QApplication::setApplicationName(QStringLiteral("Glimmerine"));
    QApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(QStringLiteral(GLIMMERINE_VERSION));
    // Lets the desktop match the window to its entry (and icon) under Wayland.
    QGuiApplication::setDesktopFileName(glim::ApplicationId);
}

/// Files handed over by a file manager ("Open With") come in as a drop of them would; those not
/// found are named in a box once the window is up.
void OpenStartFiles(glim::MainWindow& window, const QStringList& paths, const QStringList& notFound) {
    QStringList found = paths;
    for (const QString& path : notFound)
        found.removeOne(path);
    if (!found.isEmpty())
        window.inputList().addDropped(found);
    if (!notFound.isEmpty())
        QMetaObject::invokeMethod(
            &window, [&window, notFound] { window.info(glim::NotFoundText(notFound)); },
            Qt::QueuedConnection);
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = AnswerWithoutWindow(argc, argv))
        return *answered;
    glim::GuardedApplication app(argc, argv);
    glim::LoadTranslations(app, glim::DataFolderFor(QApplication::applicationDirPath()));
    // Qt has taken its own options (-style, -platform) out of the arguments by now; one it left
    // (-geometry on another platform than X11) is refused here.
    const glim::StartRequest request = glim::ParseStartArguments(ArgumentBytes(argc, argv), CurrentFolder());
    if (request.action == glim::StartRequest::Action::Refuse)
        return Refuse(request);
    const QStringList notFound = ReportNotFound(request.paths);
    NameApplication();

    glim::QtMessageBoxes boxes;
    app.setErrorBoxes(&boxes);
    glim::QtFileDialogs dialogs;
    glim::QtDesktopOpener desktop;
    glim::QtClipboard clipboard;
    glim::QtSpreadsheet spreadsheet;
    glim::QtProcessStarter processes;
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

    glim::MainWindow window({{boxes, dialogs, desktop, clipboard, spreadsheet, processes, random},
                             settings,
                             workingFolder,
                             readers,
                             glim::DataFolderFor(QApplication::applicationDirPath()),
                             endProgram,
                             cache.get()});
    boxes.setParent(&window);
    dialogs.setParent(&window);
    window.startUp();
    window.show();
    OpenStartFiles(window, request.paths, notFound);
    // The readers start behind the window's first paint; a search waits for them if it must.
    QMetaObject::invokeMethod(
        &readers, [&readers] { readers.start(); }, Qt::QueuedConnection);
    const int status = app.exec();
    app.setErrorBoxes(nullptr);
    return status;
}
