#include "GuardedApplication.h"

#include "common/ErrorBox.h"
#include "common/ErrorTrap.h"
#include "platform/MessageBoxes.h"

#include <cstdio>

namespace glim {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString description = currentExceptionDescription();
        const ErrorLocation where{QStringLiteral("Main"), QStringLiteral("DispatchEvent"), {}};
        // The box runs its own event loop; a failure inside it must not open another box.
        if (m_boxes && !m_reporting) {
            m_reporting = true;
            try {
                showErrorBox(*m_boxes, description, where, 100);
            } catch (...) {
            }
            m_reporting = false;
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(errorBoxText(description, where, 100)));
        }
        return true;
    }
}

} // namespace glim
