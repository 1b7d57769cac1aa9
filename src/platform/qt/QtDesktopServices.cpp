#include "QtDesktopServices.h"

#include "common/NativeText.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace glim {

QString displayLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void QtMessageBoxes::message(const QString& text, const QString& title, Icon icon) {
    QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, title,
                    displayLineBreaks(text), QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtMessageBoxes::question(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, displayLineBreaks(text), QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

QString QtMessageBoxes::input(const QString& prompt, const QString& title, const QString& defaultAnswer) {
    bool ok = false;
    const QString answer = QInputDialog::getText(m_parent, title, displayLineBreaks(prompt),
                                                 QLineEdit::Normal, defaultAnswer, &ok);
    return ok ? answer : QString();
}

OpenFilesAnswer QtFileDialogs::openFiles(const QString& title, const QString& filter) {
    return openFilesAnswerFromPaths(
        QFileDialog::getOpenFileNames(m_parent, title, QString(), qtFilterFromPairs(filter)));
}

QString QtFileDialogs::saveFile(const QString& title, const QString& filter) {
    return QFileDialog::getSaveFileName(m_parent, title, QString(), qtFilterFromPairs(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtFileDialogs::browseForFolder(const QString& prompt, const QString& startFolder) {
    QString folder = QFileDialog::getExistingDirectory(m_parent, prompt, startFolder);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

void QtDesktopOpener::openPath(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtDesktopOpener::openAddress(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}

bool QtClipboard::clear() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->clear();
    return true;
}

bool QtClipboard::setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

QString QtClipboard::text() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

bool QtSpreadsheet::isInstalled() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
    if (query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
        !query.readAllStandardOutput().trimmed().isEmpty())
        return true;
    for (const char* name : {"localc", "libreoffice", "soffice", "gnumeric", "onlyoffice-desktopeditors"}) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return true;
    }
    return false;
}

void QtSpreadsheet::openWorkbook(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace glim
