// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartArguments.h"

#include "common/NativeText.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <sys/stat.h>

namespace glim {

namespace {

enum class QtOption { None, Alone, WithValue };

// The options QGuiApplication, QApplication and the X11 and Wayland platform plugins take out of
// the command line, written with one dash or two. An option that needs a value and has none is
// left in place by Qt, and so is no option of its own here either.
QtOption QtOptionOf(QByteArray argument) {
    if (argument.startsWith("--"))
        argument.remove(0, 1);
    static const char* const alone[] = {"-reverse", "-widgetcount", "-testability",
                                        "-nograb",  "-dograb",      "-sync"};
    static const char* const withValue[] = {
        "-platform",      "-platformpluginpath", "-platformtheme", "-plugin",
        "-qmljsdebugger", "-qwindowgeometry",    "-geometry",      "-qwindowtitle",
        "-title",         "-qwindowicon",        "-icon",          "-session",
        "-style",         "-stylesheet",         "-display",       "-name",
        "-visual"};
    for (const char* option : alone)
        if (argument == option)
            return QtOption::Alone;
    for (const char* option : withValue)
        if (argument == option)
            return QtOption::WithValue;
    for (const char* option : {"-style=", "-stylesheet=", "-qmljsdebugger="})
        if (argument.startsWith(option))
            return QtOption::Alone;
    return QtOption::None;
}

} // namespace

StartRequest ParseStartArguments(const std::vector<QByteArray>& arguments, const QString& currentFolder) {
    StartRequest request;
    bool onlyFiles = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        if (!onlyFiles && argument == "--") {
            onlyFiles = true;
            continue;
        }
        if (!onlyFiles && (argument == "--help" || argument == "-h"))
            return {StartRequest::Action::Help, {}, {}};
        if (!onlyFiles && argument == "--version")
            return {StartRequest::Action::Version, {}, {}};
        if (argument.isEmpty())
            continue;
        if (!onlyFiles) {
            const QtOption qt = QtOptionOf(argument);
            if (qt == QtOption::Alone)
                continue;
            if (qt == QtOption::WithValue && i + 1 < arguments.size()) {
                ++i;
                continue;
            }
        }
        // A lone "-" is a file like any other; an option we do not know is more likely a typo
        // than a file, and its file can still be named after "--".
        if (!onlyFiles && argument.startsWith('-') && argument != "-") {
            if (request.problem.isEmpty())
                request.problem =
                    QCoreApplication::translate("glim::StartArguments",
                                                "unknown option %1 (put -- before a file whose name "
                                                "begins with -)")
                        .arg(displayEscaped(decodeBytes(argument)));
            continue;
        }
        const QString path = decodeBytes(argument);
        request.paths << QDir::cleanPath(path.startsWith(u'/') ? path : currentFolder + u'/' + path);
    }
    if (!request.problem.isEmpty()) {
        request.action = StartRequest::Action::Refuse;
        request.paths.clear();
    }
    return request;
}

QString StartUsageText() {
    //: glimmerine --help; keep the options themselves (-h, --help, --version, --) as they are
    return QCoreApplication::translate(
        "glim::StartArguments",
        "Usage: glimmerine [OPTION] [--] [FILE-OR-FOLDER...]\n"
        "Finds image files by the text of their metadata.\n"
        "\n"
        "The files named, and every file under the folders named, start in the list of files to\n"
        "search.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "      --version  show the version and exit\n"
        "  --             every argument after it is a file or folder, even one that begins with -\n");
}

QStringList PathsNotFound(const QStringList& paths) {
    QStringList missing;
    for (const QString& path : paths) {
        struct stat st {};
        if (::stat(encodeBytes(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
            missing << path;
    }
    return missing;
}

QString NotFoundText(const QStringList& missing) {
    constexpr qsizetype Shown = 10;
    QString text = QCoreApplication::translate("glim::StartArguments", "These files were not found:");
    for (const QString& path : missing.mid(0, Shown))
        text += u'\n' + displayEscaped(path);
    if (missing.size() > Shown)
        text += u'\n' + QCoreApplication::translate("glim::StartArguments", "and %Ln more.", nullptr,
                                                    int(missing.size() - Shown));
    return text;
}

} // namespace glim
