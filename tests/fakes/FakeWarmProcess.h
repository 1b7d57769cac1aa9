// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WarmProcess.h"

#include <QPointer>
#include <functional>
#include <vector>

namespace glim::test {

/// A warm process the test speaks for: it records what it is sent, and gives out what the test
/// puts in its output, in whatever pieces the test chooses.
class FakeWarmProcess final : public WarmProcess {
    Q_OBJECT
public:
    FakeWarmProcess(QString startedProgram, QStringList startedArguments)
        : program(std::move(startedProgram)), arguments(std::move(startedArguments)) {}

    void write(const QByteArray& bytes) override { written += bytes; }
    void closeInput() override { inputClosed = true; }
    QByteArray takeOutput() override { return std::exchange(m_output, {}); }
    QByteArray takeErrors() override { return std::exchange(m_errors, {}); }
    bool waitForEnd(int) override { return !running; }
    void kill() override { running = false; }
    int exitCode() const override { return running ? -1 : code; }

    /// Puts text in the pipes; with `tell`, says so as the event loop would.
    void answer(const QByteArray& output, const QByteArray& errors = {}, bool tell = true);
    /// The process ends by itself (from the event loop, as a real one's end is reported).
    void die(int exitCode = -1);

    const QString program;
    const QStringList arguments;
    QByteArray written;
    bool inputClosed = false;
    bool running = true;
    int code = -1;

private:
    QByteArray m_output;
    QByteArray m_errors;
};

/// Starts fake processes and keeps a pointer to each (null once its owner has deleted it).
class FakeWarmProcessStarter final : public WarmProcessStarter {
public:
    std::unique_ptr<WarmProcess> start(const QString& program, const QStringList& arguments,
                                       const QByteArray& descriptor3 = {}) override;

    /// The warm readers started so far, and the version probes.
    std::vector<QPointer<FakeWarmProcess>> readers;
    std::vector<QPointer<FakeWarmProcess>> probes;
    /// Runs for every process started, before it is handed out.
    std::function<void(FakeWarmProcess&)> onStart;
};

} // namespace glim::test
