// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressDisplay.h"

#include <algorithm>
#include <cmath>

namespace glim {

void PlainProgress::setValue(double value) {
    m_value = int(std::clamp(std::floor(value), 0.0, 100.0));
}

} // namespace glim
