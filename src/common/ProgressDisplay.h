// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

/// What the progress bar reads while nothing is going on.
QString IdleProgressText();

/// A progress bar with a value from 0 to 100 and a text shown on it.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;

    virtual int value() const = 0;
    /// Values outside 0..100 are clamped by the display.
    virtual void setValue(double value) = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};

/// A display that only remembers what it was told (for callers without a window).
class PlainProgress final : public ProgressDisplay {
public:
    int value() const override { return m_value; }
    void setValue(double value) override;
    QString text() const override { return m_text; }
    void setText(const QString& text) override { m_text = text; }

private:
    int m_value = 0;
    QString m_text = IdleProgressText();
};

} // namespace glim
