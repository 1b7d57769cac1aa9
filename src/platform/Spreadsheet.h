// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

/// The user's spreadsheet application.
class Spreadsheet {
public:
    virtual ~Spreadsheet() = default;

    /// True when some application can open .xlsx workbooks.
    virtual bool isInstalled() = 0;
    /// Opens the workbook in that application, leaving it running for the user. Throws
    /// RuntimeError when no application could be started for it.
    virtual void openWorkbook(const QString& path) = 0;
};

} // namespace glim
