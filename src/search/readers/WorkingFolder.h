// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class QTemporaryDir;

namespace glim {

/// The temporary folder: TEMP when set and not empty, otherwise the system's.
QString TemporaryFolder();

/// A private folder inside the temporary folder, made for one running program (mode 0700, a
/// unique name) and removed when it ends, so that two copies never share their dump files. It is
/// made the first time it is needed: most runs never need it. While it is in use the program
/// holds a lock on it, which tells the folder of a live program from one left behind.
class WorkingFolder {
public:
    /// `onCreated` is told the folder's path once it exists (to remove it however the program ends).
    /// Folders of ours left behind by programs that were killed are removed here.
    explicit WorkingFolder(std::function<void(const QString&)> onCreated = {});
    ~WorkingFolder();

    /// Makes the folder if it is not there yet; false when it cannot be made.
    bool isValid() const;
    /// The folder ("" when it could not be made).
    QString path() const;
    QString errorString() const;
    /// Whether the folder has been made (without making it).
    bool exists() const;

    QString scriptPath() const { return path() + QStringLiteral("/dump.sh"); }
    QString dumpPath() const { return path() + QStringLiteral("/dump.txt"); }

    /// Removes the folder now (the program is ending without unwinding).
    void remove();

    /// Removes the working folders in the temporary folder that belong to this user and that no
    /// running program holds, leaving alone any made in the last `minimumAgeSeconds` (its maker
    /// may not have locked it yet).
    static void RemoveAbandoned(int minimumAgeSeconds = 10);

private:
    void make() const;

    std::function<void(const QString&)> m_onCreated;
    mutable std::once_flag m_made;
    mutable std::unique_ptr<QTemporaryDir> m_dir;
    mutable int m_lock = -1;
};

} // namespace glim
