// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QtPrinters.h"
#include "app/core/SettingsStore.h"
#include "app/window/InputListActions.h"
#include "app/window/MainWindow.h"
#include "app/window/SearchController.h"
#include "fakes/FakeServices.h"
#include "platform/ProcessStarter.h"
#include "search/cache/MetadataCache.h"
#include "search/readers/ReaderPool.h"
#include "search/readers/WorkingFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace glim::test {

/// A main window over fake desktop services, real processes, a settings file of its own and a
/// program folder of its own.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes (again) the window, as a new start of the program would, and runs its start-up.
    MainWindow& start();

    /// A control of the window's control table.
    template <typename T> T* control(Control id) {
        auto* found = qobject_cast<T*>(window->control<QWidget>(id));
        if (!found)
            ADD_FAILURE() << "control " << RowOf(id).objectName << " is not of the type asked for";
        return found;
    }
    /// A child that is no control of the table (a menu, the preview), by name; fails the test with
    /// the names there are when it is missing.
    template <typename T> T* control(const QString& name) {
        auto* found = window->findChild<T*>(name);
        if (!found)
            ADD_FAILURE() << "no control " << name.toStdString()
                          << "; there are: " << childNames().toStdString();
        return found;
    }
    QString childNames() const;
    /// The caption the input list's header shows, as the header asks its model for it.
    QString inputListHeader();

    /// Lets the window handle events until `done` holds (false when a minute passes first).
    bool runEventsUntil(const std::function<bool()>& done, int timeoutMs = 60000);
    /// Until no folder walk is waiting or going.
    bool waitForWalk() {
        return runEventsUntil([this] { return !window->inputList().walking(); });
    }
    /// Until the search started last has ended.
    bool waitForSearch() {
        return runEventsUntil([this] { return !window->search().inProgress(); });
    }

    FakeServices fakes;
    QtProcessStarter processes;
    QTemporaryDir configDir;
    QTemporaryDir programDir;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<WorkingFolder> workingFolder;
    std::unique_ptr<ReaderPool> readers;
    /// None unless a test makes one before start().
    std::unique_ptr<MetadataCache> cache;
    std::unique_ptr<MainWindow> window;
    int endProgramCalls = 0;
};

/// The caption a button, a frame or a tick box shows; nothing for another control.
QString CaptionShown(QWidget* control);

} // namespace glim::test
