// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace glim {

/// A started child process.
class ChildProcess {
public:
    /// Ends the child (and everything it started) when it is still running.
    virtual ~ChildProcess() = default;

    /// Blocks for at most `msecs` (-1: no limit), returning as soon as the child has ended; true
    /// once it has. Another thread may end the child meanwhile (ProcessStarter::endAll).
    virtual bool waitForFinished(int msecs) = 0;
    virtual int exitCode() const = 0;
};

/// Starts child processes without a window.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;

    /// Starts `program` with `arguments`. Returns null when the program cannot be started, or
    /// once endAll() has been called.
    virtual std::unique_ptr<ChildProcess> start(const QString& program, const QStringList& arguments) = 0;

    /// Ends every child still running, with everything it started, and every child being started
    /// meanwhile; no child starts after it. Safe to call at exit, and from any thread.
    virtual void endAll() = 0;
};

/// Starts real processes with QProcess. Each child leads its own process group so that ending it
/// also ends the tool that a script started.
class QtProcessStarter final : public ProcessStarter {
public:
    QtProcessStarter();
    ~QtProcessStarter() override;

    std::unique_ptr<ChildProcess> start(const QString& program, const QStringList& arguments) override;
    void endAll() override;

    struct Registry;

private:
    std::shared_ptr<Registry> m_registry;
};

} // namespace glim
