// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace glim {

/// Random fractions in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    /// Seeds the generator from the time of day.
    virtual void seedFromTime() = 0;
    virtual double nextFraction() = 0;
};

class SystemRandom final : public RandomSource {
public:
    void seedFromTime() override;
    double nextFraction() override;

private:
    unsigned long long m_state = 0x9E3779B97F4A7C15ull;
};

} // namespace glim
