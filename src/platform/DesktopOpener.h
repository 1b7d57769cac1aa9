// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

/// Hands a file, a folder or an address to the user's desktop, which opens it with the
/// associated application. The program neither waits for nor watches what starts.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;

    virtual void openPath(const QString& path) = 0;
    virtual void openAddress(const QString& address) = 0;
};

} // namespace glim
