// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

inline constexpr char16_t SupportAddress[] = u"support@tarnwick.example";
inline const QString ErrorBoxTitle = QStringLiteral("Application Error");

/// Where the standard error box appears. The desktop's message boxes are one
/// (platform/MessageBoxes.h); the error trap and the box's text need to know nothing more of them.
class ErrorBoxDisplay {
public:
    virtual ~ErrorBoxDisplay() = default;

    /// Shows `text` under `title` with the exclamation icon and one OK button.
    virtual void showErrorBox(const QString& text, const QString& title) = 0;
};

/// Where a failure happened, as the error box names it.
struct ErrorLocation {
    QString module;    ///< "Form1", "Main", ...
    QString procedure; ///< "PushButton1_Click", ...
    /// The whole "in ...Module.Procedure " text when a routine has its own (the folder walk);
    /// empty for the usual prefix built from module and procedure.
    QString customPrefix;

    QString prefix() const;
};

/// The folder walk's own location text.
ErrorLocation folderWalkLocation();

/// Text of the standard error box.
QString errorBoxText(const QString& description, const ErrorLocation& where, int line);

/// Shows the standard error box (title "Application Error", exclamation icon, one OK button).
void showErrorBox(ErrorBoxDisplay& display, const QString& description, const ErrorLocation& where, int line);

} // namespace glim
