#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;

namespace glim {

/// The temporary folder: TEMP when set and not empty, otherwise the system's.
QString TemporaryFolder();

/// A private folder inside the temporary folder, made for one running program (mode 0700, a
/// unique name) and removed when it ends, so that two copies never share their dump files.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();

    bool isValid() const;
    QString path() const;
    QString errorString() const;

    QString scriptPath() const { return path() + QStringLiteral("/dump.sh"); }
    QString dumpPath() const { return path() + QStringLiteral("/dump.txt"); }

    /// Removes the folder now (the program is ending without unwinding).
    void remove();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace glim
