// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomSource.h"

#include <QTime>

namespace glim {

void SystemRandom::seedFromTime() {
    m_state =
        0x9E3779B97F4A7C15ull ^ static_cast<unsigned long long>(QTime::currentTime().msecsSinceStartOfDay());
}

double SystemRandom::nextFraction() {
    // splitmix64: small, fast and good enough for a one-in-a-hundred draw.
    unsigned long long z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace glim
