// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorTrap.h"

#include "RuntimeError.h"

#include <QCoreApplication>
#include <exception>

namespace glim {

QString currentExceptionDescription() {
    try {
        // Rethrows the exception being handled, so this must be called inside a catch block.
        throw;
    } catch (const RuntimeError& e) {
        // RuntimeError is tried first, so its own description wins over what().
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        //: The description of a failure that says nothing of itself, in the error box.
        return QCoreApplication::translate("glim::ErrorTrap", "Unknown error");
    }
}

void ErrorTrap::report(int line) {
    // Each report counts one failure.
    ++m_failures;
    showErrorBox(m_boxes, currentExceptionDescription(), m_where, line);
}

bool ErrorTrap::operator()(int line, const std::function<void()>& statement) {
    try {
        statement();
        return true;
    } catch (...) {
        report(line);
        return false;
    }
}

bool ErrorTrap::test(int line, const std::function<bool()>& condition) {
    try {
        return condition();
    } catch (...) {
        report(line);
        // True sends execution into the branch the test guards.
        return true;
    }
}

} // namespace glim
