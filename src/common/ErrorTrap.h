// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorBox.h"

#include <functional>

namespace glim {

/// Runs a handler's statements as labelled steps. A step that throws shows the standard error
/// box naming the procedure and the step's label, and the handler carries on with its next step:
///
///     ErrorTrap trap(boxes, {"Form1", "PushButton7_Click"});
///     trap(100, [&] { list.clear(); });
///     if (trap.test(110, [&] { return list.isEmpty(); })) { ... }
///
/// A failing test of a conditional counts as true, so execution goes on inside its first branch.
class ErrorTrap {
public:
    ErrorTrap(ErrorBoxDisplay& boxes, ErrorLocation where) : m_boxes(boxes), m_where(std::move(where)) {}

    /// Runs one statement; returns false when it failed (already reported).
    bool operator()(int line, const std::function<void()>& statement);

    /// Evaluates the test of a conditional; a failure is reported and counts as true.
    bool test(int line, const std::function<bool()>& condition);

    /// Reports the exception being handled as a failure of the given line.
    void report(int line);

    int failures() const { return m_failures; }

private:
    ErrorBoxDisplay& m_boxes;
    ErrorLocation m_where;
    int m_failures = 0;
};

/// The description that the error box shows for the exception being handled.
QString currentExceptionDescription();

} // namespace glim
