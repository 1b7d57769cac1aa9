// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartArguments.h"

#include "common/NativeText.h"

#include <QDir>

namespace glim {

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
        // A lone "-" is a file like any other; an option we do not know is more likely a typo
        // than a file, and its file can still be named after "--".
        if (!onlyFiles && argument.startsWith('-') && argument != "-") {
            if (request.problem.isEmpty())
                request.problem = QStringLiteral("unknown option %1 (put -- before a file whose name "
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
    return QStringLiteral(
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

} // namespace glim
