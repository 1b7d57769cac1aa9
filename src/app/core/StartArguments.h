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
/// --version win wherever they stand before "--"; after "--" every argument is a file.
StartRequest ParseStartArguments(const std::vector<QByteArray>& arguments, const QString& currentFolder);

/// The text --help prints.
QString StartUsageText();

} // namespace glim
