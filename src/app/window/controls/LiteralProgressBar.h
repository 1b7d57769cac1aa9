// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ProgressDisplay.h"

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

/// The window's progress bar as the search and the exports drive it.
class ProgressBarDisplay final : public ProgressDisplay {
public:
    explicit ProgressBarDisplay(LiteralProgressBar* bar) : m_bar(bar) {}

    int value() const override { return m_bar->value(); }
    void setValue(double value) override;
    QString text() const override { return m_text; }
    void setText(const QString& text) override {
        m_text = text;
        m_bar->setLiteralText(text);
    }

private:
    LiteralProgressBar* m_bar;
    QString m_text;
};

} // namespace glim
