// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace glim {

/// A child that stays running and takes its work on its standard input, answering on its
/// standard output and error output. It leads its own process group, so that ending it ends
/// whatever it started, and it is ended when this program ends, however it ends.
class WarmProcess : public QObject {
    Q_OBJECT
public:
    /// Ends the child and its process group when it is still running.
    ~WarmProcess() override = default;

    virtual void write(const QByteArray& bytes) = 0;
    /// Closes the child's input: a child that reads to the end of its input then ends by itself.
    virtual void closeInput() = 0;
    /// What the child has written to its standard output since the last call. What already
    /// waits in both pipes is taken in first, without blocking (`readable` may still be on its
    /// way), so take the output before the errors.
    virtual QByteArray takeOutput() = 0;
    /// What the child has written to its error output since the last call.
    virtual QByteArray takeErrors() = 0;
    /// Blocks for at most `msecs` until the child has ended; true once it has.
    virtual bool waitForEnd(int msecs) = 0;
    /// Ends the child and everything it started, at once.
    virtual void kill() = 0;
    /// The exit code once it has ended normally; -1 when it was killed or never ran.
    virtual int exitCode() const = 0;

Q_SIGNALS:
    /// Output or error output has arrived.
    void readable();
    /// The child has ended, or could not be started. Emitted from the event loop, never from
    /// inside a call on this object.
    void ended();
};

/// Starts warm processes.
class WarmProcessStarter {
public:
    virtual ~WarmProcessStarter() = default;

    /// Starts `program` with `arguments`. `descriptor3`, when not empty, is what the child reads
    /// on its file descriptor 3 (a configuration, without a file on disk). Never null: a program
    /// that cannot be started reports `ended` from the event loop.
    virtual std::unique_ptr<WarmProcess> start(const QString& program, const QStringList& arguments,
                                               const QByteArray& descriptor3 = {}) = 0;
};

/// Starts real processes with QProcess.
class QtWarmProcessStarter final : public WarmProcessStarter {
public:
    std::unique_ptr<WarmProcess> start(const QString& program, const QStringList& arguments,
                                       const QByteArray& descriptor3 = {}) override;
};

} // namespace glim
