#include "WorkingFolder.h"

#include <QDir>
#include <QTemporaryDir>

namespace glim {

QString TemporaryFolder() {
    const QString temp = qEnvironmentVariable("TEMP");
    return temp.isEmpty() ? QDir::tempPath() : temp;
}

WorkingFolder::WorkingFolder()
    : m_dir(std::make_unique<QTemporaryDir>(
          QDir(TemporaryFolder()).absoluteFilePath(QStringLiteral("glimmerine-XXXXXX")))) {}

WorkingFolder::~WorkingFolder() = default;

bool WorkingFolder::isValid() const {
    return m_dir && m_dir->isValid();
}

QString WorkingFolder::path() const {
    return m_dir ? m_dir->path() : QString();
}

QString WorkingFolder::errorString() const {
    return m_dir ? m_dir->errorString() : QString();
}

void WorkingFolder::remove() {
    if (m_dir)
        m_dir->remove();
}

} // namespace glim
