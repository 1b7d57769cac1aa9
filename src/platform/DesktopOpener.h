// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

/// Hands a file, a folder or an address to the user's desktop, which opens it with the
/// associated application. The program neither waits for nor watches what starts.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;

    /// False only when the desktop has no program to open anything with (no xdg-open): what
    /// becomes of the file once handed over is the desktop's to report.
    virtual bool openPath(const QString& path) = 0;
    virtual void openAddress(const QString& address) = 0;
};

} // namespace glim
