// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <type_traits>
#include <utility>

namespace glim {

class MessageBoxes;

/// The application object, with the last line of defence against exceptions: one that escapes an
/// event's handling would end the program (std::terminate), so it is caught and shown in the
/// standard error box, and the program goes on with its next event.
///
/// Qt's own frames are not exception-safe: an exception unwinding through them (a button's
/// release handling on its way to a clicked handler) skips their clean-up and leaves Qt's state
/// half-changed. So the window's handlers are connected through guardedHandler(), which catches
/// at the handler itself; the trap in notify() is only for an event handler of our own widgets.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    /// Where the error box is shown; without boxes the failure is written to standard error.
    void setErrorBoxes(MessageBoxes* boxes) { m_boxes = boxes; }

    bool notify(QObject* receiver, QEvent* event) override;

    /// Shows the exception being handled in the error box (or on standard error when there is no
    /// application object or no boxes).
    static void reportEscapedException();

private:
    void report();

    MessageBoxes* m_boxes = nullptr;
    bool m_reporting = false;
};

/// Wraps a handler so that an exception leaving it is reported there, before it reaches Qt. The
/// handler takes the signal's arguments, or none.
template <typename Handler> auto guardedHandler(Handler handler) {
    return [handler = std::move(handler)](auto&&... args) {
        try {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (...) {
            GuardedApplication::reportEscapedException();
        }
    };
}

} // namespace glim
