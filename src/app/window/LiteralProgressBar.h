#pragma once

#include <QProgressBar>

namespace glim {

/// A progress bar that shows its text exactly as given. Qt's format string reads "%p", "%v" and
/// "%m" and has no escape for a "%" of its own, so a file name such as "a%v.jpg" could not be
/// shown through it.
class LiteralProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

    void setLiteralText(const QString& text);
    QString text() const override { return m_text; }

private:
    QString m_text;
};

} // namespace glim
