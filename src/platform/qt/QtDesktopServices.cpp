// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtDesktopServices.h"

#include "common/NativeText.h"
#include "common/RuntimeError.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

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

QString spreadsheetOnPath() {
    for (const char* name : {"localc", "libreoffice", "soffice", "gnumeric", "onlyoffice-desktopeditors"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

QtSpreadsheet::QtSpreadsheet(int queryLimitMs) : m_queryLimitMs(queryLimitMs) {}

QtSpreadsheet::~QtSpreadsheet() {
    if (!m_queries)
        return;
    // Only at the end of the program: a query still out is killed, so waiting for it is short,
    // and QProcess is spared being destroyed with its child running.
    for (QProcess* query : m_queries->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        query->disconnect();
        if (query->state() != QProcess::NotRunning) {
            query->kill();
            query->waitForFinished(1000);
        }
    }
}

void QtSpreadsheet::checkInstalled(std::function<void(bool)> answer) {
    if (m_association) {
        answer(*m_association || !spreadsheetOnPath().isEmpty());
        return;
    }
    m_waiting.push_back(std::move(answer));
    if (m_query)
        return;
    if (!m_queries)
        m_queries = std::make_unique<QObject>();
    auto* query = new QProcess(m_queries.get());
    m_query = query;
    auto* limit = new QTimer(query);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, query, [this, query] { associationKnown(query, false); });
    QObject::connect(query, &QProcess::finished, query, [this, query](int code, QProcess::ExitStatus status) {
        associationKnown(query, status == QProcess::NormalExit && code == 0 &&
                                    !query->readAllStandardOutput().trimmed().isEmpty());
    });
    // No xdg-mime at all is no association; a crash also ends in finished, as a failure.
    QObject::connect(query, &QProcess::errorOccurred, query,
                     [this, query](QProcess::ProcessError) { associationKnown(query, false); });
    limit->start(m_queryLimitMs);
    query->start(QStringLiteral("xdg-mime"),
                 {QStringLiteral("query"), QStringLiteral("default"),
                  QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
}

void QtSpreadsheet::associationKnown(QProcess* query, bool found) {
    // A query answers once; whatever it signals after that (its end once killed) is not asked.
    if (query != m_query)
        return;
    m_query = nullptr;
    query->disconnect();
    if (query->state() == QProcess::NotRunning) {
        query->deleteLater();
    } else {
        QObject::connect(query, &QProcess::finished, query, &QObject::deleteLater);
        QObject::connect(query, &QProcess::errorOccurred, query, &QObject::deleteLater);
        query->kill();
    }
    m_association = found;
    const bool installed = found || !spreadsheetOnPath().isEmpty();
    // An answer may ask again (and is then answered at once): the list is taken first.
    for (const std::function<void(bool)>& answer : std::exchange(m_waiting, {}))
        answer(installed);
}

void QtSpreadsheet::openWorkbook(const QString& path) {
    // Opened only after a check has answered, as the window does; before one, a spreadsheet on
    // PATH is surely one, and the desktop's own choice is the last resort.
    const bool association = m_association.value_or(spreadsheetOnPath().isEmpty());
    if (association) {
        if (!QDesktopServices::openUrl(localFileUrl(path)))
            throw RuntimeError(
                QCoreApplication::translate("glim::QtDesktopServices", "The workbook %1 could not be opened.")
                    .arg(displayEscaped(path)),
                GeneralFailure);
        return;
    }
    const QString program = spreadsheetOnPath();
    if (program.isEmpty())
        throw RuntimeError(
            QCoreApplication::translate("glim::QtDesktopServices", "No application to open %1 was found.")
                .arg(displayEscaped(path)),
            FileNotFound);
    // QProcess hands arguments on as UTF-8; a name that is not UTF-8 goes as its file URL, which
    // these applications read as well, so its bytes arrive unchanged.
    const QString argument =
        holdsEscapedBytes(path) ? QString::fromLatin1(localFileUrl(path).toEncoded()) : path;
    if (!QProcess::startDetached(program, {argument}))
        throw RuntimeError(
            QCoreApplication::translate("glim::QtDesktopServices", "%1 could not be started to open %2.")
                .arg(program, displayEscaped(path)),
            FileNotFound);
}

} // namespace glim
