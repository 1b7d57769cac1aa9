#pragma once

namespace glim {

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
