/*
 * Holds a private QTemporaryDir under TemporaryFolder that is made lazily, at most once per
 * object. isValid, path and errorString make it on first use and pass its path to the callback
 * when it is valid. exists and remove only look at what has already been made.
 */
#include "WorkingFolder.h"

#include <QDir>
#include <QTemporaryDir>

namespace glim {

QString TemporaryFolder() {
    const QString temp = qEnvironmentVariable("TEMP");
    // TEMP counts only when it is set and not empty; otherwise Qt's temporary path is used.
    return temp.isEmpty() ? QDir::tempPath() : temp;
}

WorkingFolder::WorkingFolder(std::function<void(const QString&)> onCreated)
    : m_onCreated(std::move(onCreated)) {}

WorkingFolder::~WorkingFolder() = default;

void WorkingFolder::make() const {
    // call_once means a failed attempt is never retried; every later call sees the same invalid
    // directory and its errorString.
    std::call_once(m_made, [this] {
        m_dir = std::make_unique<QTemporaryDir>(
            QDir(TemporaryFolder()).absoluteFilePath(QStringLiteral("glimmerine-XXXXXX")));
        if (m_dir->isValid() && m_onCreated)
            m_onCreated(m_dir->path());
    });
}

bool WorkingFolder::isValid() const {
    make();
    return m_dir && m_dir->isValid();
}

QString WorkingFolder::path() const {
    return isValid() ? m_dir->path() : QString();
}

QString WorkingFolder::errorString() const {
    make();
    return m_dir ? m_dir->errorString() : QString();
}

bool WorkingFolder::exists() const {
    // Does not call make, so before any other use this is false and nothing is created.
    return m_dir && m_dir->isValid();
}

void WorkingFolder::remove() {
    if (exists())
        m_dir->remove();
}

} // namespace glim
