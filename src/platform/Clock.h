// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace glim {

/// Seconds since midnight with a fractional part; restarts at 0 at midnight.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() = 0;
};

class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() override;
};

} // namespace glim
