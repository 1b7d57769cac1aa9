// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Clipboard.h"
#include "platform/DesktopOpener.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessStarter.h"
#include "platform/RandomSource.h"
#include "platform/Services.h"
#include "platform/Spreadsheet.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace glim::test {

/// Boxes answered from queues filled by the test; every box shown is recorded.
class FakeMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        enum Kind { Message, Question, Input } kind;
        QString text;
        QString title;
        Icon icon;
    };

    void message(const QString& text, const QString& title, Icon icon) override;
    bool question(const QString& text, const QString& title) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultAnswer) override;

    std::vector<Shown> shown;
    std::deque<bool> questionAnswers;
    std::deque<QString> inputAnswers;
    QStringList inputDefaults;
    /// Runs while a box is up, as a user acting in a nested event loop would.
    std::function<void(const Shown&)> whileShown;

    QStringList texts() const;
    QStringList messageTexts() const;
};

class FakeFileDialogs final : public FileDialogs {
public:
    OpenFilesAnswer openFiles(const QString& title, const QString& filter) override;
    SaveFileAnswer saveFile(const QString& title, const QString& filter) override;
    QString browseForFolder(const QString& prompt, const QString& startFolder) override;

    std::deque<OpenFilesAnswer> openAnswers;
    std::deque<QString> saveAnswers;
    /// The file type chosen with each save answer; the first type when none is queued.
    std::deque<int> saveFileTypes;
    std::deque<QString> folderAnswers;
    QStringList titles, filters, prompts, startFolders;
};

class FakeDesktopOpener final : public DesktopOpener {
public:
    bool openPath(const QString& path) override {
        openedPaths << path;
        if (whenOpened)
            whenOpened(path);
        return !noLauncher;
    }
    void openAddress(const QString& address) override { openedAddresses << address; }

    QStringList openedPaths;
    QStringList openedAddresses;
    /// A desktop without xdg-open: every path handed over comes back unopened.
    bool noLauncher = false;
    /// Runs at each opened path, for a test that looks at what surrounds the request.
    std::function<void(const QString&)> whenOpened;
};

class FakeClipboard final : public Clipboard {
public:
    bool clear() override;
    bool setText(const QString& text) override;
    bool setFiles(const QString& text, const QStringList& paths) override;
    QString text() const override { return content; }

    QString content;
    /// The files offered with the text by the last setFiles.
    QStringList files;
    int clears = 0;
    int sets = 0;
    /// How many attempts fail before one succeeds.
    int failuresLeft = 0;
};

/// Answers a check at once with `installed`; with `answerLater`, only at `answer()`, as the
/// desktop does when it takes its time.
class FakeSpreadsheet final : public Spreadsheet {
public:
    void checkInstalled(std::function<void(bool)> answer) override;
    void openWorkbook(const QString& path) override { opened << path; }

    /// Answers the checks waiting, with `installed`.
    void answer();

    bool installed = true;
    bool answerLater = false;
    int checks = 0;
    std::vector<std::function<void(bool)>> waiting;
    QStringList opened;
};

/// Records start requests; each child ends at once with `exitCode`, or fails to start.
class FakeProcessStarter final : public ProcessStarter {
public:
    std::unique_ptr<ChildProcess> start(const QString& program, const QStringList& arguments) override;
    void endAll() override { ++endAllCalls; }

    struct Request {
        QString program;
        QStringList arguments;
    };
    std::vector<Request> requests;
    bool failToStart = false;
    int exitCode = 0;
    int endAllCalls = 0;
};

class FakeRandom final : public RandomSource {
public:
    void seedFromTime() override { ++seeds; }
    double nextFraction() override;

    std::deque<double> fractions;
    int seeds = 0;
};

/// One of each fake, ready to be passed where the window expects the real services.
struct FakeServices {
    FakeMessageBoxes boxes;
    FakeFileDialogs dialogs;
    FakeDesktopOpener desktop;
    FakeClipboard clipboard;
    FakeSpreadsheet spreadsheet;
    FakeProcessStarter processes;
    FakeRandom random;

    Services services() { return {boxes, dialogs, desktop, clipboard, spreadsheet, processes, random}; }
};

} // namespace glim::test
