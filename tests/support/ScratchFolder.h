// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace glim::test {

/// Removes a folder and everything under it, walking by the bytes of the names so that names
/// which are not UTF-8 go too (QDir and QTemporaryDir decode names and cannot reach those). Folders
/// a test locked are opened up on the way. True when nothing is left.
bool removeTree(const QByteArray& nativePath);

/// A new private folder under the temporary folder, removed with everything in it by removeTree.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const { return !m_native.isEmpty(); }
    QString path() const;
    QString filePath(const QString& name) const;
    /// The folder's path as bytes, for joining names that are not UTF-8.
    const QByteArray& nativePath() const { return m_native; }

private:
    QByteArray m_native;
};

} // namespace glim::test
