// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeWarmProcess.h"

#include <QTimer>

namespace glim::test {

void FakeWarmProcess::answer(const QByteArray& output, const QByteArray& errors, bool tell) {
    // Text is appended to whatever has not been taken yet, so several answers gather until
    // `takeOutput` or `takeErrors`. With `tell` false, a test can fill the pipes without
    // `readable`.
    m_output += output;
    m_errors += errors;
    if (tell)
        Q_EMIT readable();
}

void FakeWarmProcess::die(int exitCode) {
    running = false;
    code = exitCode;
    // `ended` is queued, not emitted, so it arrives only when the test lets events through.
    // `running` and `code` are already set by then, so `exitCode` gives the new code.
    QMetaObject::invokeMethod(this, &WarmProcess::ended, Qt::QueuedConnection);
}

std::unique_ptr<WarmProcess> FakeWarmProcessStarter::start(const QString& program,
                                                           const QStringList& arguments, const QByteArray&) {
    auto process = std::make_unique<FakeWarmProcess>(program, arguments);
    (arguments.contains(QStringLiteral("-stay_open")) ? readers : probes).push_back(process.get());
    if (onStart)
        onStart(*process);
    return process;
}

} // namespace glim::test
