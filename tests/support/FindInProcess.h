// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace glim::test {

/// What glimmerine-find wrote and how it ended.
struct FindOutcome {
    int status = 0;
    QByteArray out;
    QByteArray err;
};

/// glimmerine-find run in this process with `tool` as its ExifTool (`args` without the program's
/// name): what the test installs, a translation or a fault, reaches it.
FindOutcome RunFindInProcess(const QString& tool, const QStringList& args);

} // namespace glim::test
