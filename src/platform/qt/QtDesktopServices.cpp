// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtDesktopServices.h"

#include "common/NativeText.h"
#include "common/RuntimeError.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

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
    return openFilesAnswerFromPaths(QFileDialog::getOpenFileNames(
        m_parent, title, QString(), qtFilterFromPairs(filter), nullptr, QFileDialog::HideNameFilterDetails));
}

SaveFileAnswer QtFileDialogs::saveFile(const QString& title, const QString& filter) {
    const QString filters = qtFilterFromPairs(filter);
    QString chosen;
    SaveFileAnswer answer;
    answer.path =
        QFileDialog::getSaveFileName(m_parent, title, QString(), filters, &chosen,
                                     QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    answer.fileType = fileTypeChosen(filter, chosen);
    return answer;
}

QString QtFileDialogs::browseForFolder(const QString& prompt, const QString& startFolder) {
    QString folder = QFileDialog::getExistingDirectory(m_parent, prompt, startFolder);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QUrl localFileUrl(const QString& path) {
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + encodeBytes(absolute).toPercentEncoding("/"),
                             QUrl::StrictMode);
}

bool QtDesktopOpener::openPath(const QString& path) {
    // Qt fails only when it finds no launcher to run (or cannot start the one it found); a file
    // the launcher has no program for is not known here.
    return QDesktopServices::openUrl(localFileUrl(path));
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
    // The window system may refuse the text without a word: only what can be read back was set.
    return clipboard->text() == text;
}

bool QtClipboard::setFiles(const QString& text, const QStringList& paths) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    QByteArray uris;
    // GNOME Files, Thunar, Nemo and Caja paste only from their own target: the action, then one
    // address a line, with no line end after the last (an empty last line reads as a file).
    QByteArray copiedFiles = QByteArrayLiteral("copy");
    for (const QString& path : paths) {
        const QByteArray url = localFileUrl(path).toEncoded();
        uris += url + "\r\n";
        copiedFiles += '\n' + url;
    }
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("text/uri-list"), uris);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copiedFiles);
    clipboard->setMimeData(data);
    return clipboard->text() == text;
}

QString QtClipboard::text() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

namespace {

bool hasSpreadsheetAssociation() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
    return query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit &&
           query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

QString spreadsheetOnPath() {
    for (const char* name : {"localc", "libreoffice", "soffice", "gnumeric", "onlyoffice-desktopeditors"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

bool QtSpreadsheet::isInstalled() {
    return hasSpreadsheetAssociation() || !spreadsheetOnPath().isEmpty();
}

void QtSpreadsheet::openWorkbook(const QString& path) {
    if (hasSpreadsheetAssociation()) {
        if (!QDesktopServices::openUrl(localFileUrl(path)))
            throw RuntimeError(
                QStringLiteral("The workbook %1 could not be opened.").arg(displayEscaped(path)),
                GeneralFailure);
        return;
    }
    const QString program = spreadsheetOnPath();
    if (program.isEmpty())
        throw RuntimeError(QStringLiteral("No application to open %1 was found.").arg(displayEscaped(path)),
                           FileNotFound);
    // QProcess hands arguments on as UTF-8; a name that is not UTF-8 goes as its file URL, which
    // these applications read as well, so its bytes arrive unchanged.
    const QString argument =
        holdsEscapedBytes(path) ? QString::fromLatin1(localFileUrl(path).toEncoded()) : path;
    if (!QProcess::startDetached(program, {argument}))
        throw RuntimeError(
            QStringLiteral("%1 could not be started to open %2.").arg(program, displayEscaped(path)),
            FileNotFound);
}

} // namespace glim
