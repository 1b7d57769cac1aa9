// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

namespace glim {

QString ErrorLocation::prefix() const {
    // A custom prefix replaces the built one whole; module and procedure are then not used.
    if (!customPrefix.isEmpty())
        return customPrefix;
    // Ends in a space so that "at line" follows directly. For example, Form1 and PushButton1_Click
    // give the fixed text, then "Form1.PushButton1_Click ".
    return QStringLiteral("in Vellisar2021/08/31.") + module + u'.' + procedure + u' ';
}

ErrorLocation folderWalkLocation() {
    // All three fields are filled, but prefix() uses only the custom text.
    return {QStringLiteral("AddFolder"), QStringLiteral("GetSubDirectories2016"),
            QStringLiteral("in Corbanet2021/08/31.AddFolder.GetSubDirectories2016 ")};
}

QString errorBoxText(const QString& description, const ErrorLocation& where, int line) {
    // CR LF after the description, then two bare CRs before the request to send a screenshot.
    return description + QStringLiteral("\r\n") + where.prefix() + QStringLiteral("at line ") +
           QString::number(line) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") + QString::fromUtf16(SupportAddress);
}

void showErrorBox(ErrorBoxDisplay& display, const QString& description, const ErrorLocation& where,
                  int line) {
    display.showErrorBox(errorBoxText(description, where, line), ErrorBoxTitle);
}

} // namespace glim
