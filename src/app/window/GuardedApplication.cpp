// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuardedApplication.h"

#include "common/ErrorBox.h"
#include "common/ErrorTrap.h"
#include "platform/MessageBoxes.h"

#include <cstdio>

namespace glim {

namespace {
const ErrorLocation Dispatch{QStringLiteral("Main"), QStringLiteral("DispatchEvent"), {}};
constexpr int DispatchLine = 100;
} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        report();
        // The exception is not rethrown, so the event loop goes on with its next event; true is
        // what the event's sender gets back.
        return true;
    }
}

void GuardedApplication::reportEscapedException() {
    // With no GuardedApplication to ask, the same text the box would hold goes to standard error
    // instead.
    if (auto* app = qobject_cast<GuardedApplication*>(QCoreApplication::instance())) {
        app->report();
        return;
    }
    std::fprintf(stderr, "%s\n",
                 qPrintable(errorBoxText(currentExceptionDescription(), Dispatch, DispatchLine)));
}

void GuardedApplication::report() {
    const QString description = currentExceptionDescription();
    // The box runs its own event loop; a failure inside it must not open another box.
    if (m_boxes && !m_reporting) {
        m_reporting = true;
        // A failure inside the box is swallowed, so m_reporting is always reset below.
        try {
            showErrorBox(*m_boxes, description, Dispatch, DispatchLine);
        } catch (...) {
        }
        m_reporting = false;
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(errorBoxText(description, Dispatch, DispatchLine)));
    }
}

} // namespace glim
