// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace glim {

/// The user's spreadsheet application.
class Spreadsheet {
public:
    virtual ~Spreadsheet() = default;

    /// Finds out whether some application can open .xlsx workbooks and calls `answer` with it on
    /// the calling thread. Asking the desktop takes a while, so the answer usually comes from the
    /// event loop later; once known it is kept for the session and given before this returns.
    /// An answer may outlive whoever asked: `answer` must check that its receiver still exists.
    virtual void checkInstalled(std::function<void(bool)> answer) = 0;
    /// Opens the workbook in that application, leaving it running for the user. Throws
    /// RuntimeError when no application could be started for it.
    virtual void openWorkbook(const QString& path) = 0;
};

} // namespace glim
