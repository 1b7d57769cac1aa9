#pragma once

#include <QApplication>

namespace glim {

class MessageBoxes;

/// The application object, with the last line of defence against exceptions: one that escapes an
/// event's handling would end the program (std::terminate), so it is caught at the dispatch and
/// shown in the standard error box, and the program goes on with its next event.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    /// Where the error box is shown; without boxes the failure is written to standard error.
    void setErrorBoxes(MessageBoxes* boxes) { m_boxes = boxes; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    MessageBoxes* m_boxes = nullptr;
    bool m_reporting = false;
};

} // namespace glim
