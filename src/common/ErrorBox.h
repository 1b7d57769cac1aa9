#pragma once

#include <QString>

namespace glim {

class MessageBoxes;

inline constexpr char16_t SupportAddress[] = u"support@tarnwick.example";
inline const QString ErrorBoxTitle = QStringLiteral("Application Error");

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
void showErrorBox(MessageBoxes& boxes, const QString& description, const ErrorLocation& where, int line);

} // namespace glim
