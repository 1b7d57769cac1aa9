#pragma once

#include <QString>

namespace glim {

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
    QString m_text = QStringLiteral("Progress Bar");
};

inline const QString IdleProgressText = QStringLiteral("Progress Bar");

/// Lets the window handle its pending events.
void PumpEvents();

/// Keeps the window responsive during long loops without letting the pumping cost more than the
/// work: `tick()` pumps events when 50 ms or more have passed since it last did.
class EventPacer {
public:
    EventPacer();
    void tick() {
        if (++m_calls % 64 == 0)
            tickSlow();
    }

private:
    void tickSlow();
    unsigned m_calls = 0;
    long long m_lastPumpNs;
};

} // namespace glim
