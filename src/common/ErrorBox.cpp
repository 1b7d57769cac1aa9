#include "ErrorBox.h"

#include "platform/MessageBoxes.h"

namespace glim {

QString ErrorLocation::prefix() const {
    if (!customPrefix.isEmpty())
        return customPrefix;
    return QStringLiteral("in Vellisar2021/08/31.") + module + u'.' + procedure + u' ';
}

ErrorLocation folderWalkLocation() {
    return {QStringLiteral("AddFolder"), QStringLiteral("GetSubDirectories2016"),
            QStringLiteral("in Corbanet2021/08/31.AddFolder.GetSubDirectories2016 ")};
}

QString errorBoxText(const QString& description, const ErrorLocation& where, int line) {
    return description + QStringLiteral("\r\n") + where.prefix() + QStringLiteral("at line ") +
           QString::number(line) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") + QString::fromUtf16(SupportAddress);
}

void showErrorBox(MessageBoxes& boxes, const QString& description, const ErrorLocation& where, int line) {
    boxes.message(errorBoxText(description, where, line), ErrorBoxTitle, MessageBoxes::Icon::Exclamation);
}

} // namespace glim
