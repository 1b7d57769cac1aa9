// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace glim {

/// What the window program's command line asks for.
struct StartRequest {
    enum class Action { Start, Help, Version, Refuse };
    Action action = Action::Start;
    /// Why the command line was refused (Action::Refuse), for standard error.
    QString problem;
    /// The files and folders to start with, absolute, each name carried by its own bytes.
    QStringList paths;
};

/// Reads the arguments as the system passed them (the program's name first). --help and
/// --version win wherever they stand before "--"; after "--" every argument is a file. Qt's own
/// options (-style NAME, -platform NAME, -reverse...) are passed over with their values, so the
/// command line can be read, and refused, before the application object takes them out.
StartRequest ParseStartArguments(const std::vector<QByteArray>& arguments, const QString& currentFolder);

/// The text --help prints.
QString StartUsageText();

/// The paths of the command line that name nothing: neither file nor folder is there (a link
/// to nothing included). One that cannot be looked at for another reason is kept, so that the
/// search says what went wrong with it.
QStringList PathsNotFound(const QStringList& paths);

/// The message box that lists the paths not found: the first ten, then how many more.
QString NotFoundText(const QStringList& missing);

} // namespace glim
