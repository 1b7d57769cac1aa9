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
/// made the first time it is needed: most runs never need it.
class WorkingFolder {
public:
    /// `onCreated` is told the folder's path once it exists (to remove it however the program ends).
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

private:
    void make() const;

    std::function<void(const QString&)> m_onCreated;
    mutable std::once_flag m_made;
    mutable std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace glim
