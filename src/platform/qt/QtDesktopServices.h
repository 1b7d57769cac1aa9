// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Clipboard.h"
#include "platform/DesktopOpener.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Spreadsheet.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QProcess;

namespace glim {

/// Message and input boxes with QMessageBox and QInputDialog.
class QtMessageBoxes final : public MessageBoxes {
public:
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text, const QString& title, Icon icon) override;
    bool question(const QString& text, const QString& title) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultAnswer) override;

private:
    QPointer<QWidget> m_parent;
};

/// QFileDialog in its open, save and folder forms.
class QtFileDialogs final : public FileDialogs {
public:
    void setParent(QWidget* parent) { m_parent = parent; }

    OpenFilesAnswer openFiles(const QString& title, const QString& filter) override;
    SaveFileAnswer saveFile(const QString& title, const QString& filter) override;
    QString browseForFolder(const QString& prompt, const QString& startFolder) override;

private:
    QPointer<QWidget> m_parent;
};

/// The file: URL of a local path made from the path's own bytes, so that a name that is not UTF-8
/// reaches the desktop as the very same name.
QUrl localFileUrl(const QString& path);

/// QDesktopServices (xdg-open).
class QtDesktopOpener final : public DesktopOpener {
public:
    bool openPath(const QString& path) override;
    void openAddress(const QString& address) override;
};

/// The application clipboard.
class QtClipboard final : public Clipboard {
public:
    bool clear() override;
    bool setText(const QString& text) override;
    bool setFiles(const QString& text, const QStringList& paths) override;
    QString text() const override;
};

/// The spreadsheet application associated with .xlsx files, or else a known one on PATH
/// (LibreOffice Calc, Gnumeric, ONLYOFFICE), started with the workbook. Opening throws
/// RuntimeError when neither can be started.
///
/// The association is asked of xdg-mime once a session, without waiting for it: checks made
/// while it is out share its answer, and an xdg-mime that takes longer than `queryLimitMs`
/// counts as no association.
class QtSpreadsheet final : public Spreadsheet {
public:
    explicit QtSpreadsheet(int queryLimitMs = 5000);
    ~QtSpreadsheet() override;

    void checkInstalled(std::function<void(bool)> answer) override;
    void openWorkbook(const QString& path) override;

private:
    void associationKnown(QProcess* query, bool found);

    int m_queryLimitMs;
    std::optional<bool> m_association;
    /// Parent of the xdg-mime queries, the one out and any being ended.
    std::unique_ptr<QObject> m_queries;
    QProcess* m_query = nullptr;
    std::vector<std::function<void(bool)>> m_waiting;
};

/// Message texts use CR and CR LF as paragraph breaks; a Qt label wants LF.
QString displayLineBreaks(QString text);

} // namespace glim
