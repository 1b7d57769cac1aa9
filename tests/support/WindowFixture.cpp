// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

namespace glim::test {

// Each test gets its own settings, working folder and reader pool; start() dereferences all three,
// so they must exist before it and they outlive every window it makes.
void WindowFixture::SetUp() {
    settings = std::make_unique<SettingsStore>(configDir.path());
    workingFolder = std::make_unique<WorkingFolder>();
    readers = std::make_unique<ReaderPool>(ReaderPool::Options{{}, 0, 60000, workingFolder.get()});
}

void WindowFixture::TearDown() {
    window.reset();
}

MainWindow& WindowFixture::start() {
    // The old window is destroyed before the new one is built, so two windows never share the same
    // settings and folders at once.
    window.reset();
    Services services = fakes.services();
    window = std::make_unique<MainWindow>(
        WindowContext{{services.boxes, services.dialogs, services.desktop, services.clipboard,
                       services.spreadsheet, processes, services.random},
                      *settings,
                      *workingFolder,
                      *readers,
                      programDir.path(),
                      [this] { ++endProgramCalls; },
                      cache.get()});
    window->startUp();
    return *window;
}

bool WindowFixture::runEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // When idle this sleeps at most 50 ms, so `done` and the clock are rechecked at least that
        // often; the timeout can overshoot by that much plus event handling.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

QString WindowFixture::childNames() const {
    QStringList names;
    // Unnamed children are skipped, so failure messages list only names a test could ask for.
    for (QObject* child : window->findChildren<QObject*>()) {
        if (!child->objectName().isEmpty())
            names << child->objectName();
    }
    return names.join(u", ");
}

QString WindowFixture::inputListHeader() {
    const QHeaderView* header = control<QTreeView>(Control::InputList)->header();
    // Section 0 is the first column's caption.
    return header->model()->headerData(0, header->orientation(), Qt::DisplayRole).toString();
}

QString CaptionShown(QWidget* control) {
    if (auto* b = qobject_cast<QPushButton*>(control))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(control))
        return g->title();
    if (auto* c = qobject_cast<QCheckBox*>(control))
        return c->text();
    return {};
}

} // namespace glim::test
