// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScratchFolder.h"

#include <QString>

namespace glim::test {

/// A real file system (tmpfs, 64 KB unless told) mounted for one test, for writes that run out of
/// space.
/// Mounting needs the right to mount (root in a sandbox that allows it); without it the disk is
/// not available and `whyUnavailable()` says why.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isAvailable() const { return m_mounted; }
    QString whyUnavailable() const { return m_why; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    /// Takes up what space is left with a file of its own, so the next write that needs a new
    /// block fails with "no space left on the device".
    void fill();

private:
    ScratchFolder m_folder;
    bool m_mounted = false;
    QString m_why;
};

} // namespace glim::test
