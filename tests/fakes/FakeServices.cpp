// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeServices.h"

#include <gtest/gtest.h>
#include <utility>

namespace glim::test {

// The box is recorded before `whileShown` runs, so the hook finds it as the last entry of `shown`,
// as a user would see the box that is up.
void FakeMessageBoxes::message(const QString& text, const QString& title, Icon icon) {
    shown.push_back({Shown::Message, text, title, icon});
    if (whileShown)
        whileShown(shown.back());
}

bool FakeMessageBoxes::question(const QString& text, const QString& title) {
    shown.push_back({Shown::Question, text, title, Icon::None});
    if (whileShown)
        whileShown(shown.back());
    // Answers are used up one per question, in queue order. An empty queue fails the test without
    // stopping it (`ADD_FAILURE`) and answers false, so the code under test still gets a definite
    // answer.
    if (questionAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

QString FakeMessageBoxes::input(const QString& prompt, const QString& title, const QString& defaultAnswer) {
    shown.push_back({Shown::Input, prompt, title, Icon::None});
    // `inputDefaults` gets one entry per input box, in the same order as the Input entries of
    // `shown`, so a test can pair each prompt with its offered default.
    inputDefaults << defaultAnswer;
    if (whileShown)
        whileShown(shown.back());
    if (inputAnswers.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return {};
    }
    QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

// Texts of every box in the order shown: messages, questions and inputs alike.
QStringList FakeMessageBoxes::texts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

// Only plain messages; questions and input prompts are left out.
QStringList FakeMessageBoxes::messageTexts() const {
    QStringList out;
    for (const Shown& s : shown) {
        if (s.kind == Shown::Message)
            out << s.text;
    }
    return out;
}

void FakeSpreadsheet::checkInstalled(std::function<void(bool)> answer) {
    // `checks` counts every call, whether it is answered now or later.
    ++checks;
    // A deferred callback is answered with the value `installed` has when `answer()` runs, not the
    // value it had at the check.
    if (answerLater)
        waiting.push_back(std::move(answer));
    else
        answer(installed);
}

void FakeSpreadsheet::answer() {
    // `std::exchange` empties `waiting` before any callback runs. A callback that checks again is
    // therefore queued for the next `answer()`, not answered by this loop, and the loop never
    // walks a vector that is growing.
    for (const std::function<void(bool)>& answer : std::exchange(waiting, {}))
        answer(installed);
}

OpenFilesAnswer FakeFileDialogs::openFiles(const QString& title, const QString& filter) {
    titles << title;
    filters << filter;
    // `titles` and `filters` are recorded even when no answer is queued; the call then returns a
    // value-initialised answer.
    if (openAnswers.empty())
        return {};
    OpenFilesAnswer answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

SaveFileAnswer FakeFileDialogs::saveFile(const QString& title, const QString& filter) {
    titles << title;
    filters << filter;
    if (saveAnswers.empty())
        return {};
    // File type 0 unless a type is queued; types are used only by saves that get an answer.
    // Example: two save answers and one queued type 2 give type 2, then type 0.
    SaveFileAnswer answer{saveAnswers.front(), 0};
    saveAnswers.pop_front();
    if (!saveFileTypes.empty()) {
        answer.fileType = saveFileTypes.front();
        saveFileTypes.pop_front();
    }
    return answer;
}

QString FakeFileDialogs::browseForFolder(const QString& prompt, const QString& startFolder) {
    prompts << prompt;
    startFolders << startFolder;
    if (folderAnswers.empty())
        return {};
    QString answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

bool FakeClipboard::clear() {
    // `failuresLeft` is shared by `clear`, `setText` and `setFiles`. A failed attempt uses one up
    // and leaves the content and counters alone. Example: with 1, the first `clear` returns false
    // and the second returns true, with `clears` at 1.
    if (failuresLeft > 0) {
        --failuresLeft;
        return false;
    }
    ++clears;
    content.clear();
    return true;
}

bool FakeClipboard::setText(const QString& text) {
    if (failuresLeft > 0) {
        --failuresLeft;
        return false;
    }
    ++sets;
    content = text;
    // A plain text set drops the files of an earlier `setFiles`, so `files` only ever belongs to
    // the current content.
    files.clear();
    return true;
}

bool FakeClipboard::setFiles(const QString& text, const QStringList& paths) {
    // Going through `setText` makes `setFiles` count in `sets` and use up a failure; `files` is
    // set only after the text succeeded.
    if (!setText(text))
        return false;
    files = paths;
    return true;
}

namespace {

// A child that has already ended: `waitForFinished` returns true at once whatever the timeout, and
// the exit code is the one fixed when it was made.
class FinishedChild final : public ChildProcess {
public:
    explicit FinishedChild(int code) : m_code(code) {}
    bool waitForFinished(int) override { return true; }
    int exitCode() const override { return m_code; }

private:
    int m_code;
};

} // namespace

std::unique_ptr<ChildProcess> FakeProcessStarter::start(const QString& program,
                                                        const QStringList& arguments) {
    // The request is recorded before the failure check, so failed starts appear in `requests` too.
    requests.push_back({program, arguments});
    if (failToStart)
        return nullptr;
    // `exitCode` is read at each start; changing it later does not affect children already handed
    // out.
    return std::make_unique<FinishedChild>(exitCode);
}

double FakeRandom::nextFraction() {
    // With nothing queued every draw is 0.5; otherwise the queued fractions come out in order.
    if (fractions.empty())
        return 0.5;
    const double f = fractions.front();
    fractions.pop_front();
    return f;
}

} // namespace glim::test
